#pragma once
// CoverList: the sprites drawn over a node whose fully opaque parts hide parts of it, so that
// the node can leave those parts out of its drawing (the same picture for fewer pixels shaded).
//
// The node that owns the list asks it at each draw for the rectangles of its own space that
// the covers hide at that moment (Sprite::appendOpaqueRectsIn: a cover counts only while it is
// on stage, visible and drawn at full opacity, without turning relative to the node). Whoever
// fills the list promises that every cover is drawn after the node, in the same frame and in
// full (not clipped away, not in another render target).
//
// Held weakly both ways: a cover that is destroyed leaves every list holding it, and a list
// that is destroyed leaves its covers. Not copyable. Game thread only.

#include <vector>

#include "platform/base/Types.h"

namespace pf {

class Node;
class Sprite;

class CoverList {
public:
    CoverList() = default;
    CoverList(const CoverList&) = delete;
    CoverList& operator=(const CoverList&) = delete;
    ~CoverList();

    // Adding a cover twice, or a null one, changes nothing.
    void add(Sprite* cover);
    void remove(Sprite* cover);
    void clear();
    bool empty() const { return covers_.empty(); }
    const std::vector<Sprite*>& covers() const { return covers_; }

    // Appends the rectangles of `node`'s own space that the covers hide now, of the covers
    // that reach `drawn` (the part of node space the node draws; the others hide nothing).
    void collect(const Node& node, const Rect& drawn, std::vector<Rect>& out) const;

    // The node whose tree is being drawn, for as long as the scope lives (the Director's
    // running scene, a RenderTexture's node); scopes nest. Without one, every cover counts.
    // Each scope's start and end begins a new drawing pass: nothing moves on stage within
    // one, so a cover asked by several lists finds its place in the tree once.
    class DrawingRoot {
    public:
        explicit DrawingRoot(const Node* root);
        ~DrawingRoot();
        DrawingRoot(const DrawingRoot&) = delete;
        DrawingRoot& operator=(const DrawingRoot&) = delete;

    private:
        const Node* previous_;
    };

    // The current drawing pass: 0 outside every DrawingRoot scope (nothing may be kept).
    static unsigned drawingPass();

private:
    friend class Sprite;  // a cover that is destroyed takes itself out
    void forget(Sprite* cover);
    // Whether a cover is drawn in this pass: under its root, or anywhere without one.
    static bool isDrawnInPass(const Sprite* cover);

    std::vector<Sprite*> covers_;
};

}  // namespace pf
