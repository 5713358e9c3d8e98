/*
 * Lays out, measures and draws text with Pango, using a private font configuration that holds one
 * font file. The configuration is created on first use under a mutex, and each thread then builds
 * its own font map on it and keeps that map, so the font file has to be chosen before a thread
 * handles its first text. Measuring and drawing share the same layout and box code, which is why a
 * measured size matches what is painted. A shared atomic counter records drawn texts with
 * characters the font lacks.
 */
#include "tools/assetgen/draw/Text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace assetgen::draw {

namespace {

const char* const kFamily = "WenQuanYi Micro Hei";

std::mutex g_configMutex;
std::string g_fontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
FcConfig* g_config = nullptr;  // shared by every thread's font map; never freed
std::atomic<int> g_missing{0};

FcConfig* sharedConfig() {
    std::lock_guard<std::mutex> lock(g_configMutex);
    if (!g_config) {
        // A newly created configuration contains no system fonts, so the file added next is its
        // only source. If loading fails, the configuration is still kept, and the message is not
        // repeated on every call.
        g_config = FcConfigCreate();
        if (!FcConfigAppFontAddFile(g_config, reinterpret_cast<const FcChar8*>(g_fontFile.c_str()))) {
            std::fprintf(stderr, "assetgen: cannot load font %s\n", g_fontFile.c_str());
        }
    }
    return g_config;
}

// One font map per thread over the shared configuration.
struct ThreadFonts {
    PangoFontMap* map = nullptr;
    ThreadFonts() {
        // The FreeType backend is requested explicitly because the cast in the next line needs a
        // fontconfig-based map.
        map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), sharedConfig());
    }
    ~ThreadFonts() { g_object_unref(map); }
};

PangoFontMap* fontMap() {
    // Built at a thread's first text and released when that thread ends.
    thread_local ThreadFonts fonts;
    return fonts.map;
}

// A layout for `text` in `style`, for drawing on `cr` (or on no surface when null).
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style) {
    PangoContext* ctx = pango_font_map_create_context(fontMap());
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    // Without hinting, glyph shapes and advances are not snapped to the pixel grid, so text scales
    // nearly in proportion to its size.
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(ctx, opts);
    cairo_font_options_destroy(opts);
    if (cr) pango_cairo_update_context(cr, ctx);
    PangoLayout* layout = pango_layout_new(ctx);
    // The layout keeps its own reference to the context.
    g_object_unref(ctx);

    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, kFamily);
    // An absolute size is in device units and does not depend on a resolution setting, as a size
    // in points would; 32 becomes 32 × PANGO_SCALE.
    pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (style.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        // The list takes ownership of the attribute, which covers the whole text by default.
        pango_attr_list_insert(
            attrs, pango_attr_letter_spacing_new(static_cast<int>(style.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    if (style.wrapWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(style.wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, style.align == Align::Left    ? PANGO_ALIGN_LEFT
                                       : style.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                     : PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

TextBox boxOf(PangoLayout* layout, const TextStyle& style) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    const double grow = std::max(style.weight / 2, style.outline + style.weight / 2);
    TextBox box;
    box.inkX = ink.x / double(PANGO_SCALE) - grow;
    box.inkY = ink.y / double(PANGO_SCALE) - grow;
    box.width = ink.width / double(PANGO_SCALE) + 2 * grow;
    box.height = ink.height / double(PANGO_SCALE) + 2 * grow;
    box.unknownGlyphs = pango_layout_get_unknown_glyphs_count(layout);
    return box;
}

}  // namespace

bool setFontFile(const std::string& path) {
    {
        // The inner block releases the mutex before sharedConfig locks it again; holding it across
        // that call would deadlock.
        std::lock_guard<std::mutex> lock(g_configMutex);
        g_fontFile = path;
        // Makes sharedConfig build a new configuration from the new path.
        g_config = nullptr;
    }
    FcConfig* cfg = sharedConfig();
    FcFontSet* fonts = FcConfigGetFonts(cfg, FcSetApplication);
    return fonts && fonts->nfont > 0;
}

const std::string& fontFile() {
    return g_fontFile;
}

TextBox measureText(const std::string& utf8, const TextStyle& style) {
    PangoLayout* layout = makeLayout(nullptr, utf8, style);
    TextBox box = boxOf(layout, style);
    g_object_unref(layout);
    return box;
}

TextBox drawText(cairo_t* cr, const std::string& utf8, const TextStyle& style, double cx, double cy) {
    PangoLayout* layout = makeLayout(cr, utf8, style);
    const TextBox box = boxOf(layout, style);
    if (box.unknownGlyphs > 0) {
        std::fprintf(stderr, "assetgen: the font cannot show %d character(s) of \"%s\"\n", box.unknownGlyphs,
                     utf8.c_str());
        // Counts texts, not characters, and only when they are drawn; measuring leaves the counter
        // alone.
        ++g_missing;
    }
    // Solves for the layout origin that centres the ink. With cx = 100, width 40 and inkX = -2 the
    // origin is 82, so the ink runs from 80 to 120.
    const double ox = cx - box.width / 2 - box.inkX;
    const double oy = cy - box.height / 2 - box.inkY;
    cairo_save(cr);
    // Round joins keep wide strokes from growing spikes at sharp glyph corners.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (style.shadowDx != 0 || style.shadowDy != 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, ox + style.shadowDx, oy + style.shadowDy);
        pango_cairo_layout_path(cr, layout);
        setColor(cr, style.shadowColor);
        if (style.outline > 0 || style.weight > 0) {
            // Uses the full width of outline and weight so that the shadow matches the whole
            // silhouette, not just the bare glyphs.
            cairo_set_line_width(cr, 2 * style.outline + style.weight);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    if (style.outline > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, ox, oy);
        pango_cairo_layout_path(cr, layout);
        setColor(cr, style.outlineColor);
        // Half of the stroke falls inside the glyph and is covered by the face drawn afterwards,
        // hence twice the outline width.
        cairo_set_line_width(cr, 2 * style.outline + style.weight);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // Pango places the layout's top-left corner at the current point, so each new path needs this
    // move first.
    cairo_move_to(cr, ox, oy);
    pango_cairo_layout_path(cr, layout);
    setColor(cr, style.color);
    if (style.weight > 0) {
        cairo_set_line_width(cr, style.weight);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
    return box;
}

double fitTextSize(const std::string& utf8, const TextStyle& style, double maxWidth, double maxHeight) {
    TextStyle s = style;
    // Shrinks step by step because wrapping can change the box abruptly. If no round fits, the
    // last size tried is returned.
    for (int i = 0; i < 60; ++i) {
        const TextBox box = measureText(utf8, s);
        if (box.width <= maxWidth && box.height <= maxHeight) return s.size;
        // The lower limit of 1 avoids dividing by zero when the text has no ink.
        const double k = std::min(maxWidth / std::max(1.0, box.width), maxHeight / std::max(1.0, box.height));
        // Aims slightly above the estimate but shrinks by at least 3 % a round, down to 4. At size
        // 40, a box 200 wide with room for 100 gives 20.2, and the next round about 19.6.
        s.size = std::max(4.0, s.size * std::min(0.97, k * 1.01));
        // Weight and outline shrink in proportion to the original style, while letter spacing and
        // wrap width stay fixed. Only the size is returned, so a caller must scale weight and
        // outline the same way to get the box that was tested.
        s.weight = style.weight * s.size / style.size;
        s.outline = style.outline * s.size / style.size;
    }
    return s.size;
}

int missingGlyphTexts() {
    return g_missing.load();
}

}  // namespace assetgen::draw
