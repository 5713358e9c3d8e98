/*
 * Cuts a texture into rows of triangles and sends them to the renderer, one strip per row. Setup
 * stores the resting vertices once; draw() transforms them into a second buffer and adds the
 * wobble there, so the swing never builds up. update() moves the clock that the wobble reads.
 */
#include "tests/scenes/StripSurface.h"

#include <cmath>

#include "platform/render/Renderer.h"

StripSurface* StripSurface::create(pf::Texture2D* texture, int columns, int rows) {
    return pf::createWith<StripSurface>(&StripSurface::initWithTexture, texture, columns, rows);
}

bool StripSurface::initWithTexture(pf::Texture2D* texture, int columns, int rows) {
    // Counts below 1 are refused because both are divisors further down.
    if (!texture || columns < 1 || rows < 1 || !init()) return false;
    texture_ = texture;
    columns_ = columns;
    rows_ = rows;
    const pf::Size size = texture->getContentSize();
    setContentSize(size);
    const int perStrip = 2 * columns + 2;
    rest_.reserve(static_cast<size_t>(perStrip * rows) * 4);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x <= columns; ++x) {
            // Lower and upper vertex alternate along the row, as a triangle strip needs.
            for (int k = 0; k < 2; ++k) {
                float fx = static_cast<float>(x) / static_cast<float>(columns);
                float fy = static_cast<float>(y + k) / static_cast<float>(rows);
                rest_.push_back(fx * size.width);
                rest_.push_back(fy * size.height);
                rest_.push_back(fx * texture->getMaxS());
                rest_.push_back(texture->getMaxT() - fy * texture->getMaxT());  // top row at the top
                edge_.push_back(x == 0 || x == columns || (y == 0 && k == 0) || (y == rows - 1 && k == 1));
            }
        }
    }
    // Gives the buffer its full size, since draw() writes by index.
    world_ = rest_;
    scheduleUpdate();
    return true;
}

void StripSurface::update(float dt) {
    time_ += dt;
}

void StripSurface::draw(pf::Renderer& renderer, const pf::AffineTransform& transform) {
    const size_t n = rest_.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        const float* r = &rest_[i * 4];
        float* w = &world_[i * 4];
        transform.apply(r[0], r[1], w[0], w[1]);
        w[2] = r[2];
        w[3] = r[3];
        if (wobble_ && !edge_[i]) {
            // The phase comes from the resting position, so vertices doubled where two rows meet
            // move alike and no seam opens.
            w[2] += 0.004f * std::sin(time_ * 6.0f + r[1] * 0.05f);
            w[3] += 0.004f * std::cos(time_ * 5.0f + r[0] * 0.05f);
        }
    }
    const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    const size_t perStrip = static_cast<size_t>(2 * columns_ + 2);
    for (int y = 0; y < rows_; ++y)
        renderer.drawTexturedStrip(texture_.get(), &world_[static_cast<size_t>(y) * perStrip * 4], perStrip,
                                   opacity);
}
