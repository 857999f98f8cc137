#pragma once

// The draws that the scripted Direct3D logged: the texture bound, where the view matrix put the
// origin, its scaling on both axes, and how many triangles were drawn (two per glyph of a label).

#include "platform/fake/faked3d8.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

struct LoggedDraw
{
    std::string texture;
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float size = 1.0f; // the length of the transformed x axis, whatever the turn
    int primitives = 0;
};

inline std::vector<LoggedDraw> loggedDraws()
{
    std::vector<LoggedDraw> draws;
    LoggedDraw current;
    for (const std::string& call : fake::d3d8().calls)
    {
        const std::size_t open = call.find('(');
        const std::string method = call.substr(call.find('.') + 1, open - call.find('.') - 1);
        const std::string arguments = call.substr(open + 1, call.rfind(')') - open - 1);
        if (method == "SetTexture")
            current.texture = arguments.substr(arguments.find(", ") + 2);
        else if (method == "SetTransform" && arguments.rfind("2, [", 0) == 0)
        {
            std::istringstream matrix(arguments.substr(4));
            float m[16] = {};
            for (float& value : m)
                matrix >> value;
            current.scaleX = m[0];
            current.scaleY = m[5];
            current.size = std::hypot(m[0], m[1]);
            current.x = m[12];
            current.y = m[13];
        }
        else if (method == "DrawPrimitive" || method == "DrawIndexedPrimitive")
        {
            current.primitives = std::stoi(arguments.substr(arguments.rfind(", ") + 2));
            draws.push_back(current);
        }
    }
    return draws;
}

// Textures in the order the graphics module loads them.
inline const std::string FONT_TEXTURE = "tex1";
inline const std::string STAR_TEXTURE = "tex9";
inline const std::string PLATE_TEXTURE = "tex10";
