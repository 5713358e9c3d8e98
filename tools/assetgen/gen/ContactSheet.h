// Review pictures: one PNG showing every picture of a group on a checkerboard (so transparent
// parts show) with its name and size under it. Large pictures are shown scaled down.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

struct ContactItem {
    std::string name;
    cairo_surface_t* surface = nullptr;  // not owned
};

// PNG bytes of the contact sheet titled `title`.
std::string makeContactSheet(const std::string& title, const std::vector<ContactItem>& items);

}  // namespace assetgen
