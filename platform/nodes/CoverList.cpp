/*
 * Keeps lists and sprites linked from both ends: adding or removing a cover also edits the
 * sprite's own coverLists_. File-level variables hold the root being drawn and the pass number;
 * DrawingRoot scopes set and restore them, so scopes must close in the reverse order of opening.
 */
#include "platform/nodes/CoverList.h"

#include <algorithm>

#include "platform/nodes/Sprite.h"

namespace pf {

namespace {

const Node* g_drawingRoot = nullptr;
unsigned g_pass = 0;    // 0 outside every scope
unsigned g_passes = 0;  // passes begun so far
unsigned g_openScopes = 0;

void beginPass() {
    // Unsigned wrap-around would yield 0, the mark for "no scope", so the counter steps on to 1.
    if (++g_passes == 0) ++g_passes;  // never 0 within a scope
    g_pass = g_passes;
}

bool isUnder(const Node* node, const Node* root) {
    for (; node != nullptr; node = node->getParent())
        if (node == root) return true;
    return false;
}

template <typename T>
void erase(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

CoverList::~CoverList() {
    clear();
}

void CoverList::add(Sprite* cover) {
    if (cover == nullptr || std::find(covers_.begin(), covers_.end(), cover) != covers_.end()) return;
    covers_.push_back(cover);
    cover->coverLists_.push_back(this);
}

void CoverList::remove(Sprite* cover) {
    auto it = std::find(covers_.begin(), covers_.end(), cover);
    if (it == covers_.end()) return;
    covers_.erase(it);
    erase(cover->coverLists_, this);
}

void CoverList::clear() {
    for (Sprite* cover : covers_) erase(cover->coverLists_, this);
    covers_.clear();
}

// Edits this side only; unlike remove, it leaves the sprite's coverLists_ as it was.
void CoverList::forget(Sprite* cover) {
    erase(covers_, cover);
}

void CoverList::collect(const Node& node, const Rect& drawn, std::vector<Rect>& out) const {
    if (covers_.empty()) return;
    const AffineTransform worldToNode = node.getWorldToNodeTransform();
    for (const Sprite* cover : covers_) cover->appendOpaqueRectsIn(worldToNode, drawn, out);
}

unsigned CoverList::drawingPass() {
    return g_pass;
}

bool CoverList::isDrawnInPass(const Sprite* cover) {
    return g_drawingRoot == nullptr || isUnder(cover, g_drawingRoot);
}

CoverList::DrawingRoot::DrawingRoot(const Node* root) : previous_(g_drawingRoot) {
    g_drawingRoot = root;
    ++g_openScopes;
    beginPass();
}

CoverList::DrawingRoot::~DrawingRoot() {
    g_drawingRoot = previous_;
    if (--g_openScopes == 0) {
        g_pass = 0;
    } else {
        // The outer scope goes on under a new number, not its old one: with 1 outside and 2
        // inside, it resumes as 3, so results kept under 1 or 2 no longer match.
        beginPass();
    }
}

}  // namespace pf
