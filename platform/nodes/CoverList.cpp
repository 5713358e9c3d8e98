#include "platform/nodes/CoverList.h"

#include <algorithm>

#include "platform/nodes/Sprite.h"

namespace pf {

namespace {

const Node* g_drawingRoot = nullptr;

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

void CoverList::forget(Sprite* cover) {
    erase(covers_, cover);
}

void CoverList::collect(const Node& node, std::vector<Rect>& out) const {
    for (const Sprite* cover : covers_)
        if (g_drawingRoot == nullptr || isUnder(cover, g_drawingRoot)) cover->appendOpaqueRectsIn(node, out);
}

CoverList::DrawingRoot::DrawingRoot(const Node* root) : previous_(g_drawingRoot) {
    g_drawingRoot = root;
}

CoverList::DrawingRoot::~DrawingRoot() {
    g_drawingRoot = previous_;
}

}  // namespace pf
