// The tests' own fonts: fontconfig, in the test process and every program it
// starts, reads a configuration of the tests' own whose one font is the face
// asked for, so what a test measures does not follow the machine's
// sans-serif default.
#pragma once

#include <gtest/gtest.h>

#include <string>

// The family every test draws with unless it asks for another: the one the
// project's packages install (fonts-dejavu-core).
constexpr const char* DEFAULT_TEST_FAMILY = "DejaVu Sans";

// A configuration, written once per process into `conf`, whose one font is
// the regular face of `family` (DejaVu Sans, Noto Sans or Liberation Sans)
// that its Debian package installed, linked into a directory of the tests'
// own; an empty `family` makes one without any font. Fails naming the
// package when it is not installed.
testing::AssertionResult test_fonts_conf(const std::string& family, std::string* conf);

// test_fonts_conf's configuration for `family` made the one that this
// process and the programs it starts read (FONTCONFIG_FILE).
testing::AssertionResult use_test_fonts(const std::string& family);

// While one lives, fontconfig in this process and the programs it starts
// reads `conf`; then the configuration read before it again.
class FontConfigScope {
  public:
    explicit FontConfigScope(const std::string& conf);
    ~FontConfigScope();
    FontConfigScope(const FontConfigScope&) = delete;
    FontConfigScope& operator=(const FontConfigScope&) = delete;

  private:
    std::string before;
    bool was_set;
};

// For failure messages: the font file fontconfig gives for sans-serif under
// the configuration in force (fc-match), and the file it links to.
std::string font_in_use();
