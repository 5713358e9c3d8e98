#include "platform/text/FontEngine.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/base/Utf8.h"

namespace pf {

namespace {

// Sizes outside this range are clamped: tiny fonts are useless, huge ones cost memory.
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;

bool isSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t';
}

// Characters between which a line may break anywhere: CJK ideographs, kana, hangul,
// CJK punctuation and full-width forms.
bool isBreakAnywhere(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x3FFFF);
}

std::string encode(const std::vector<uint32_t>& cps, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) appendUtf8(s, cps[i]);
    return s;
}

void trimTrailingSpaces(std::string& s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

}  // namespace

FontEngine* FontEngine::getInstance() {
    static FontEngine* instance = new FontEngine();  // lives for the whole process
    return instance;
}

std::vector<uint32_t> FontEngine::decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            bool ok = i + len <= n;
            uint32_t v = c & (0x7F >> len);
            for (size_t k = 1; ok && k < len; ++k) {
                if ((s[i + k] & 0xC0) != 0x80)
                    ok = false;
                else
                    v = (v << 6) | (s[i + k] & 0x3F);
            }
            static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && v >= kMin[len] && v < 0x110000 && !(v >= 0xD800 && v < 0xE000)) {
                cp = v;
            } else {
                len = 1;
            }
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

void FontEngine::setFontFile(const std::string& path, int faceIndex) {
    closeFonts();
    explicitPath_ = path;
    faceIndex_ = faceIndex < 0 ? 0 : faceIndex;
    reportedFailure_ = false;
}

std::string FontEngine::getFontFile() const {
    if (!explicitPath_.empty()) return explicitPath_;
    const char* env = std::getenv("LUMO_FONT");
    if (env != nullptr && env[0] != '\0') return env;
    return kDefaultFontFile;
}

void FontEngine::closeFonts() {
    for (auto& entry : fonts_) {
        if (entry.second != nullptr) TTF_CloseFont(entry.second);
    }
    fonts_.clear();
}

TTF_Font* FontEngine::fontForSize(float fontSize) {
    if (!(fontSize > 0)) return nullptr;
    int px = std::clamp(int(std::lround(fontSize)), kMinPixelSize, kMaxPixelSize);
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    if (!ttfReady_) {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            if (!reportedFailure_) log("FontEngine: TTF_Init failed: %s", TTF_GetError());
            reportedFailure_ = true;
            return nullptr;
        }
        ttfReady_ = true;
    }
    std::string path = getFontFile();
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), px, faceIndex_);
    if (font == nullptr) {
        if (!reportedFailure_) {
            log("FontEngine: cannot open font \"%s\": %s", path.c_str(), TTF_GetError());
        }
        reportedFailure_ = true;
        return nullptr;  // not cached: a later setFontFile may fix it
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[px] = font;
    return font;
}

bool FontEngine::isAvailable() {
    return fontForSize(24) != nullptr;
}

float FontEngine::widthOf(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

float FontEngine::measureLine(const std::string& line, float fontSize) {
    TTF_Font* font = fontForSize(fontSize);
    return font == nullptr ? 0 : widthOf(font, line);
}

float FontEngine::lineHeight(float fontSize) {
    TTF_Font* font = fontForSize(fontSize);
    return font == nullptr ? 0 : float(TTF_FontLineSkip(font));
}

std::vector<FontEngine::Line> FontEngine::wrapParagraph(TTF_Font* font, const std::string& paragraph,
                                                        float maxWidth) {
    std::vector<Line> lines;
    if (maxWidth <= 0) {
        lines.push_back({paragraph, widthOf(font, paragraph)});
        return lines;
    }
    // Tokens: a run of spaces, a single break-anywhere character, or a word.
    std::vector<uint32_t> cps = decodeUtf8(paragraph);
    struct Token {
        size_t from, to;
        bool space;
    };
    std::vector<Token> tokens;
    for (size_t i = 0; i < cps.size();) {
        size_t j = i + 1;
        if (isSpace(cps[i])) {
            while (j < cps.size() && isSpace(cps[j])) ++j;
            tokens.push_back({i, j, true});
        } else if (isBreakAnywhere(cps[i])) {
            tokens.push_back({i, j, false});
        } else {
            while (j < cps.size() && !isSpace(cps[j]) && !isBreakAnywhere(cps[j])) ++j;
            tokens.push_back({i, j, false});
        }
        i = j;
    }

    const float limit = maxWidth + 0.01f;
    std::string current;
    std::string pendingSpace;
    bool lineStarted = false;  // false right after a wrap: leading spaces are dropped
    auto flush = [&]() {
        trimTrailingSpaces(current);
        lines.push_back({current, widthOf(font, current)});
        current.clear();
        pendingSpace.clear();
        lineStarted = false;
    };

    for (size_t t = 0; t < tokens.size(); ++t) {
        const Token& tok = tokens[t];
        std::string piece = encode(cps, tok.from, tok.to);
        if (tok.space) {
            if (lineStarted || lines.empty()) pendingSpace += piece;
            continue;
        }
        std::string candidate = current + pendingSpace + piece;
        if (widthOf(font, candidate) <= limit) {
            current = std::move(candidate);
            pendingSpace.clear();
            lineStarted = true;
            continue;
        }
        if (!current.empty()) {
            flush();
            if (widthOf(font, piece) <= limit) {
                current = piece;
                lineStarted = true;
                continue;
            }
        } else {
            current += pendingSpace;
            pendingSpace.clear();
        }
        // The word alone is wider than the line: cut it between characters.
        for (size_t k = tok.from; k < tok.to; ++k) {
            std::string ch;
            appendUtf8(ch, cps[k]);
            std::string next = current + ch;
            if (!current.empty() && widthOf(font, next) > limit) {
                flush();
                next = ch;
            }
            current = std::move(next);
            lineStarted = true;
        }
    }
    trimTrailingSpaces(current);
    lines.push_back({current, widthOf(font, current)});
    return lines;
}

FontEngine::TextLayout FontEngine::layout(const std::string& text, float fontSize, float maxWidth) {
    TextLayout result;
    TTF_Font* font = fontForSize(fontSize);
    if (font == nullptr || text.empty()) return result;
    result.lineHeight = float(TTF_FontLineSkip(font));
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string paragraph = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        for (Line& line : wrapParagraph(font, paragraph, maxWidth)) {
            result.width = std::max(result.width, line.width);
            result.lines.push_back(std::move(line));
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    result.height = result.lineHeight * float(result.lines.size());
    return result;
}

bool FontEngine::render(const std::string& text, float fontSize, float boxWidth, float boxHeight,
                        TextHAlignment hAlign, TextVAlignment vAlign, Image& out, float scale) {
    out.clear();
    TTF_Font* font = fontForSize(fontSize);
    if (font == nullptr || text.empty()) return false;
    TextLayout lay = layout(text, fontSize, boxWidth > 0 ? boxWidth : 0);
    if (scale > 1) {
        // The lines as laid out at fontSize, drawn with the larger font: positions and box
        // grow by scale, each line's width is measured again for its alignment.
        TTF_Font* big = fontForSize(fontSize * scale);
        if (big == nullptr) return false;
        font = big;
        boxWidth = (boxWidth > 0 ? boxWidth : lay.width) * scale;
        boxHeight = (boxHeight > 0 ? boxHeight : lay.height) * scale;
        for (Line& line : lay.lines) line.width = widthOf(big, line.text);
        lay.lineHeight *= scale;
        lay.height *= scale;
    }
    int width = int(std::ceil(boxWidth > 0 ? boxWidth : lay.width));
    int height = int(std::ceil(boxHeight > 0 ? boxHeight : lay.height));
    if (width <= 0 || height <= 0) return false;

    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;

    float top = 0;
    if (vAlign == TextVAlignment::CENTER)
        top = (float(height) - lay.height) / 2;
    else if (vAlign == TextVAlignment::BOTTOM)
        top = float(height) - lay.height;

    const SDL_Color white = {255, 255, 255, 255};
    for (size_t li = 0; li < lay.lines.size(); ++li) {
        const Line& line = lay.lines[li];
        if (line.text.empty()) continue;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.text.c_str(), white);
        if (surface == nullptr) continue;
        float left = 0;
        if (hAlign == TextHAlignment::CENTER)
            left = (float(width) - line.width) / 2;
        else if (hAlign == TextHAlignment::RIGHT)
            left = float(width) - line.width;
        int ox = int(std::lround(left));
        int oy = int(std::lround(top + lay.lineHeight * float(li)));
        if (SDL_LockSurface(surface) == 0) {
            const SDL_PixelFormat* fmt = surface->format;
            if (fmt->BytesPerPixel == 4) {
                for (int y = 0; y < surface->h; ++y) {
                    int dy = oy + y;
                    if (dy < 0 || dy >= height) continue;
                    const auto* row = reinterpret_cast<const uint32_t*>(
                        static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch);
                    for (int x = 0; x < surface->w; ++x) {
                        int dx = ox + x;
                        if (dx < 0 || dx >= width) continue;
                        uint8_t a = uint8_t((row[x] & fmt->Amask) >> fmt->Ashift);
                        uint8_t& dst = pixels[(size_t(dy) * width + dx) * 4 + 3];
                        dst = std::max(dst, a);
                    }
                }
            }
            SDL_UnlockSurface(surface);
        }
        SDL_FreeSurface(surface);
    }
    return out.initWithRGBA(width, height, std::move(pixels), true);
}

bool FontEngine::isGlyphProvided(uint32_t codepoint) {
    TTF_Font* font = fontForSize(24);
    return font != nullptr && TTF_GlyphIsProvided32(font, codepoint) != 0;
}

}  // namespace pf
