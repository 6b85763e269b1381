// A copy of every scene variable and of the panel controls' values, for
// tests that an action changed exactly what it should and nothing else.
#pragma once

#include "scene.h"

#include <GL/glui.h>

#include <iomanip>
#include <ostream>

struct SceneSnapshot {
    int main_window, window_width, window_height, running, view_mode, speed;
    double phase, distance, azimuth, elevation, teapot_x, teapot_y, teapot_z;
    int radio_value, spinner_value;

    bool operator==(const SceneSnapshot& o) const
    {
        // Doubles compared exactly: an action that should not touch a value
        // must leave every bit of it.
        return main_window == o.main_window && window_width == o.window_width &&
               window_height == o.window_height && running == o.running && view_mode == o.view_mode &&
               speed == o.speed && phase == o.phase && distance == o.distance && azimuth == o.azimuth &&
               elevation == o.elevation && teapot_x == o.teapot_x && teapot_y == o.teapot_y &&
               teapot_z == o.teapot_z && radio_value == o.radio_value && spinner_value == o.spinner_value;
    }
};

inline SceneSnapshot snapshot_scene()
{
    return {main_window,
            window_width,
            window_height,
            running,
            view_mode,
            speed,
            phase,
            distance,
            azimuth,
            elevation,
            teapot_x,
            teapot_y,
            teapot_z,
            view_radio->get_int_val(),
            speed_spinner->get_int_val()};
}

inline std::ostream& operator<<(std::ostream& os, const SceneSnapshot& s)
{
    return os << std::setprecision(17) << "{window " << s.main_window << " " << s.window_width << "x"
              << s.window_height << ", running " << s.running << ", view_mode " << s.view_mode << ", speed "
              << s.speed << ", phase " << s.phase << ", distance " << s.distance << ", azimuth " << s.azimuth
              << ", elevation " << s.elevation << ", teapot (" << s.teapot_x << ", " << s.teapot_y << ", "
              << s.teapot_z << "), radio " << s.radio_value << ", spinner " << s.spinner_value << "}";
}
