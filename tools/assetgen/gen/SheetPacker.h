// Places the frames of one sprite sheet on a texture: a deterministic shelf packer (tallest
// frames first, ties by width then name) with a fixed padding between frames, trying texture
// widths from 256 to the maximum and keeping the smallest area. No rotation, no trimming.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct PackItem {
    std::string name;
    int width = 0, height = 0;
    int x = 0, y = 0;  // filled by pack(): top-left corner in the texture
};

class SheetPacker {
public:
    explicit SheetPacker(int padding = 2, int maxSize = 4096) : padding_(padding), maxSize_(maxSize) {}

    // Places every item; answers false (and leaves positions undefined) when they do not fit
    // on one texture of maxSize × maxSize. width/height receive the texture size.
    bool pack(std::vector<PackItem>& items, int& width, int& height) const;

private:
    int shelfPack(std::vector<PackItem*>& order, int width) const;  // resulting height, or -1
    int padding_;
    int maxSize_;
};

}  // namespace assetgen
