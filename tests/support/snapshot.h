// A copy of every scene variable (SCENE_VARIABLES in scene.h, so a new one
// is copied without a change here) and of the panel controls' values, for
// tests that an action changed exactly what it should and nothing else.
#pragma once

#include "scene.h"

#include <GL/glui.h>

#include <iomanip>
#include <ostream>

struct SceneSnapshot {
#define SNAPSHOT_FIELD(type, name) type name;
    SCENE_VARIABLES(SNAPSHOT_FIELD)
#undef SNAPSHOT_FIELD
    int radio_value;
    int spinner_value;

    bool operator==(const SceneSnapshot& o) const
    {
        // Doubles compared exactly: an action that should not touch a value
        // must leave every bit of it.
        bool same = radio_value == o.radio_value && spinner_value == o.spinner_value;
#define SAME_FIELD(type, name) same = same && this->name == o.name;
        SCENE_VARIABLES(SAME_FIELD)
#undef SAME_FIELD
        return same;
    }
};

inline SceneSnapshot snapshot_scene()
{
    SceneSnapshot s{};
#define COPY_FIELD(type, name) s.name = ::name;
    SCENE_VARIABLES(COPY_FIELD)
#undef COPY_FIELD
    // 0 before start-up has built the panel.
    s.radio_value = view_radio != nullptr ? view_radio->get_int_val() : 0;
    s.spinner_value = speed_spinner != nullptr ? speed_spinner->get_int_val() : 0;
    return s;
}

inline std::ostream& operator<<(std::ostream& os, const SceneSnapshot& s)
{
    os << std::setprecision(17) << "{";
#define PRINT_FIELD(type, name) os << #name " " << s.name << ", ";
    SCENE_VARIABLES(PRINT_FIELD)
#undef PRINT_FIELD
    return os << "radio " << s.radio_value << ", spinner " << s.spinner_value << "}";
}
