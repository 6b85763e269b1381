// A copy of every scene variable and of the panel controls' values, for
// tests that an action changed exactly what it should and nothing else.
// SceneState.SnapshotCopiesEveryVariableSceneHDeclares reads src/scene.h and
// fails when a variable declared there is missing from the list below.
#pragma once

#include "scene.h"

#include <GL/glui.h>

#include <iomanip>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Each scene variable of scene.h as FIELD(type, name); a type that differs
// from the declaration's fails to compile.
#define SNAPSHOT_SCENE_VARIABLES(FIELD)                                                                      \
    FIELD(int, main_window)                                                                                  \
    FIELD(int, window_width)                                                                                 \
    FIELD(int, window_height)                                                                                \
    FIELD(int, running)                                                                                      \
    FIELD(int, view_mode)                                                                                    \
    FIELD(int, speed)                                                                                        \
    FIELD(double, phase)                                                                                     \
    FIELD(double, distance)                                                                                  \
    FIELD(double, azimuth)                                                                                   \
    FIELD(double, elevation)                                                                                 \
    FIELD(double, teapot_x)                                                                                  \
    FIELD(double, teapot_y)                                                                                  \
    FIELD(double, teapot_z)

#define SNAPSHOT_SAME_TYPE(type, name)                                                                       \
    static_assert(std::is_same_v<decltype(::name), type>, #name " is not declared as " #type " in scene.h");
SNAPSHOT_SCENE_VARIABLES(SNAPSHOT_SAME_TYPE)
#undef SNAPSHOT_SAME_TYPE

// The list above as (type, name) pairs, for the check against scene.h.
inline std::vector<std::pair<std::string, std::string>> snapshot_variable_list()
{
    return {
#define SNAPSHOT_LIST_ENTRY(type, name) {#type, #name},
        SNAPSHOT_SCENE_VARIABLES(SNAPSHOT_LIST_ENTRY)
#undef SNAPSHOT_LIST_ENTRY
    };
}

struct SceneSnapshot {
#define SNAPSHOT_FIELD(type, name) type name;
    SNAPSHOT_SCENE_VARIABLES(SNAPSHOT_FIELD)
#undef SNAPSHOT_FIELD
    int radio_value;
    int spinner_value;

    bool operator==(const SceneSnapshot& o) const
    {
        // Doubles compared exactly: an action that should not touch a value
        // must leave every bit of it.
        bool same = radio_value == o.radio_value && spinner_value == o.spinner_value;
#define SAME_FIELD(type, name) same = same && this->name == o.name;
        SNAPSHOT_SCENE_VARIABLES(SAME_FIELD)
#undef SAME_FIELD
        return same;
    }
};

inline SceneSnapshot snapshot_scene()
{
    SceneSnapshot s{};
#define COPY_FIELD(type, name) s.name = ::name;
    SNAPSHOT_SCENE_VARIABLES(COPY_FIELD)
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
    SNAPSHOT_SCENE_VARIABLES(PRINT_FIELD)
#undef PRINT_FIELD
    return os << "radio " << s.radio_value << ", spinner " << s.spinner_value << "}";
}
