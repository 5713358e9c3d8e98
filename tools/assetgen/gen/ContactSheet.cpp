/*
 * Lays the pictures out in rows from left to right and draws them on one page. The first pass only
 * works out scale, size and position, because the page height is known only after the last row;
 * the second pass paints checkerboard, picture and label at those positions. The cells point into
 * the caller's items, which must stay unchanged until the call returns.
 */
#include "tools/assetgen/gen/ContactSheet.h"

#include "tools/assetgen/draw/Paint.h"
#include "tools/assetgen/draw/Text.h"
#include "tools/assetgen/gen/ImageCodec.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

const int kSheetWidth = 1800;
const int kMaxCell = 360;  // pictures larger than this are scaled down to fit
const int kLabel = 36;     // room for the name under each picture
const int kGap = 16;

struct Cell {
    const ContactItem* item;
    double scale;
    int w, h;  // shown size
    int x, y;
};

}  // namespace

std::string makeContactSheet(const std::string& title, const std::vector<ContactItem>& items) {
    std::vector<Cell> cells;
    int x = kGap, y = 70, rowH = 0;
    for (const ContactItem& it : items) {
        const int w = cairo_image_surface_get_width(it.surface),
                  h = cairo_image_surface_get_height(it.surface);
        // Pictures are never enlarged: 720 x 480 gets scale 0.5 and is shown as 360 x 240, while
        // 100 x 50 keeps scale 1. A 2000 x 2 strip would round to height 0, hence the minimum of 1
        // below.
        const double scale = std::min(1.0, double(kMaxCell) / std::max(w, h));
        Cell c{&it, scale, std::max(1, int(std::lround(w * scale))), std::max(1, int(std::lround(h * scale))),
               0,   0};
        // A narrow picture still takes up 150 pixels, so that its label has room.
        const int cw = std::max(c.w, 150);
        // Cells 360 wide start at 16, 392, 768 and 1144; a fifth would reach 1896, so it opens a
        // new row.
        if (x + cw + kGap > kSheetWidth) {
            x = kGap;
            y += rowH + kLabel + kGap;
            rowH = 0;
        }
        c.x = x;
        c.y = y;
        x += cw + kGap;
        rowH = std::max(rowH, c.h);
        cells.push_back(c);
    }
    // The loop does not close the last row, so its height is added here. With no items the page is
    // 122 pixels high.
    const int height = y + rowH + kLabel + kGap;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height);
    cairo_t* cr = cairo_create(s);
    draw::setColor(cr, draw::hex(0xF4F1EC));
    cairo_paint(cr);
    draw::TextStyle head;
    head.size = 30;
    head.color = draw::hex(0x333333);
    draw::TextBox hb = draw::measureText(title, head);
    draw::drawText(cr, title, head, kGap + hb.width / 2, 35);
    for (const Cell& c : cells) {
        // Checkerboard under the picture.
        cairo_save(cr);
        cairo_rectangle(cr, c.x, c.y, c.w, c.h);
        // The clip cuts off the squares that stick out past the right and bottom edges.
        cairo_clip(cr);
        for (int yy = 0; yy < c.h; yy += 12) {
            for (int xx = 0; xx < c.w; xx += 12) {
                draw::setColor(cr, ((xx / 12 + yy / 12) % 2) ? draw::hex(0xC8C8C8) : draw::hex(0x9A9A9A));
                cairo_rectangle(cr, c.x + xx, c.y + yy, 12, 12);
                cairo_fill(cr);
            }
        }
        cairo_translate(cr, c.x, c.y);
        cairo_scale(cr, c.scale, c.scale);
        cairo_set_source_surface(cr, c.item->surface, 0, 0);
        // The filter belongs to the current source, so it has to be set after the source and
        // before painting.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        const int w = cairo_image_surface_get_width(c.item->surface),
                  h = cairo_image_surface_get_height(c.item->surface);
        draw::TextStyle label;
        label.size = 13;
        label.color = draw::hex(0x222222);
        const std::string text = c.item->name + "\n" + std::to_string(w) + "×" + std::to_string(h) +
                                 (c.scale < 1 ? " (shown smaller)" : "");
        draw::drawText(cr, text, label, c.x + std::max(c.w, 150) / 2.0, c.y + c.h + kLabel / 2.0 + 2);
    }
    cairo_destroy(cr);
    std::string png = encodePng(s);
    cairo_surface_destroy(s);
    return png;
}

}  // namespace assetgen
