/*
 * Prepares the shop's state on disk, runs the shop and reads back what it shows. The coin and
 * ownership writers load IapManager's JSON document, change one key and save the whole document
 * back. Lookups go from the running scene or the harness and give null or an empty string when
 * nothing matches. An answer looks the dialog up afresh, taps one of its buttons and lets time
 * pass for the effect.
 */
#include "tests/shop/ShopTestEnv.h"

#include <json/value.h>

#include "platform/core/Director.h"
#include "platform/io/FileUtils.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/ListView.h"
#include "shop/FishSkinWidget.h"
#include "shop/IapManager.h"
#include "shop/ShopStore.h"
#include "shop/ThemeWidget.h"
#include "tests/harness/GameStores.h"
#include "ui/ConfirmDialog.h"
#include "ui/KovButton.h"
#include "ui/Toast.h"

void ShopTest::freshInstall() {
    pf::FileUtils* files = pf::FileUtils::getInstance();
    for (const std::string& name : files->listFiles(h().writablePath()))
        files->removeFile(h().writablePath() + name);
    resetGameStores();
}

ShopStore* ShopTest::openShop(int tab) {
    ShopStore* store = ShopStore::create(static_cast<ShopStore::kTabIndex>(tab));
    if (!store) return nullptr;
    h().runScene(store);
    h().step();
    return store;
}

ShopStore* ShopTest::shop() {
    return dynamic_cast<ShopStore*>(pf::Director::getInstance()->getRunningScene());
}

void ShopTest::setCoins(int coins) {
    IapManager* iap = IapManager::getInstance();
    Json::Value doc = iap->loadValues();
    // Anything but an object is replaced, since JsonCpp takes a string key only on an object or a
    // null value.
    if (!doc.isObject()) doc = Json::Value(Json::objectValue);
    doc["c"] = coins;
    iap->saveValues(doc);
    // Listeners are told after the save, so that one which reads the stored balance finds the new
    // one.
    iap->notifyListeners();
}

void ShopTest::own(const std::string& key) {
    IapManager* iap = IapManager::getInstance();
    Json::Value doc = iap->loadValues();
    // Unlike setCoins, this tells no listener, so own an item before opening the shop that should
    // show it.
    doc[key] = true;
    iap->saveValues(doc);
}

int ShopTest::coins() {
    return IapManager::getInstance()->getCoins();
}

ThemeWidget* ShopTest::card(int skin) const {
    for (pf::Node* node : harness_->findAllByKind("ThemeWidget"))
        if (auto* c = dynamic_cast<ThemeWidget*>(node); c && c->getSkin() == skin) return c;
    return nullptr;
}

FishSkinWidget* ShopTest::row(int fish) const {
    ShopStore* store = shop();
    return store ? store->getFishRow(fish) : nullptr;
}

std::string ShopTest::iconOf(const KovButton* button) {
    return button ? button->getNormalFrame() : "";
}

std::string ShopTest::frameOf(const FishSkinWidget* row) {
    if (!row || !row->getButton()) return "";
    Json::Value fields;
    // The button writes its description into fields, and its normal frame is read from there; a
    // missing entry reads as "".
    row->getButton()->addDescriptionFields(fields);
    return fields["normal"].asString();
}

ConfirmDialog* ShopTest::dialog() const {
    return dynamic_cast<ConfirmDialog*>(harness_->findByKind("ConfirmDialog"));
}

int ShopTest::dialogCount() const {
    return countOf("ConfirmDialog");
}

int ShopTest::countOf(const std::string& kind) const {
    return static_cast<int>(harness_->findAllByKind(kind).size());
}

std::string ShopTest::message(const ConfirmDialog* d) {
    if (!d) return "";
    // Only direct children of the panel are looked at and the first label wins, so the message
    // must come before any other label there.
    for (pf::Node* child : d->getPanel()->getChildren())
        if (auto* label = dynamic_cast<pf::Label*>(child)) return label->getString();
    return "";
}

void ShopTest::answer(int button) {
    h().stepSeconds(0.3);
    ConfirmDialog* d = dialog();
    // A failed assertion leaves this helper only; the calling test runs on.
    ASSERT_NE(d, nullptr);
    tap(d->getPanel()->getChildByTag(button));
    h().stepSeconds(0.3);
}

// The loop does not stop at the first match: each later toast overwrites the text, so the last one
// in child order counts as the newest.
std::string ShopTest::toastText() const {
    std::string text;
    if (pf::Scene* scene = pf::Director::getInstance()->getRunningScene())
        for (pf::Node* child : scene->getChildren())
            if (auto* toast = dynamic_cast<Toast*>(child))
                for (pf::Node* n : toast->getBackground()->getChildren())
                    if (auto* label = dynamic_cast<pf::Label*>(n)) text = label->getString();
    return text;
}
