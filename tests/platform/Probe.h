#pragma once
// Probe: a node for tests that records when it is drawn, enters and leaves the stage, and
// updates, into a shared journal.

#include <string>
#include <vector>

#include "platform/scene/Node.h"

namespace pftest {

class Probe : public pf::Node {
public:
    static Probe* create(const std::string& name, std::vector<std::string>* journal = nullptr,
                         const pf::Size& size = pf::Size(100, 100)) {
        auto* p = new Probe();
        p->setName(name);
        p->journal_ = journal;
        p->setContentSize(size);
        p->autorelease();
        return p;
    }
    void draw(pf::Renderer&, const pf::AffineTransform&) override { note("draw:" + getName()); }
    void onEnter() override {
        pf::Node::onEnter();
        ++enters;
        note("enter:" + getName());
    }
    void onExit() override {
        pf::Node::onExit();
        ++exits;
        note("exit:" + getName());
    }
    void update(float dt) override {
        ++updates;
        lastDt = dt;
    }
    std::string getDescriptionKind() const override { return "Probe"; }

    int enters = 0, exits = 0, updates = 0;
    float lastDt = 0;

private:
    void note(const std::string& s) {
        if (journal_) journal_->push_back(s);
    }
    std::vector<std::string>* journal_ = nullptr;
};

}  // namespace pftest
