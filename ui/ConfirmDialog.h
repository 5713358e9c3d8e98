#pragma once
// ConfirmDialog: a message with one or two text buttons. The left button (grey, tag 0) and
// the right one (green, tag 1) both close the dialog and pass their index to the callback
// (0 = left, 1 = right); an empty label leaves its button out, and a single button is centred
// and wider. The dialog closes only through its buttons (not dismissible): the back key and
// taps outside the panel do nothing. A press after the first one (while it closes) is ignored.
// Owned by the scene graph once shown; game thread only.

#include <functional>
#include <string>

#include "ui/Dialog.h"

namespace pf {
class Ref;
}

class ConfirmDialog : public Dialog {
public:
    using Callback = std::function<void(int index)>;

    // Not yet shown; null when the pictures are missing. callback may be empty.
    static ConfirmDialog* create(const std::string& message, const std::string& leftLabel,
                                 const std::string& rightLabel, const Callback& callback);
    // One button labelled label, on the right; pressing it only closes the dialog.
    static ConfirmDialog* create(const std::string& message, const std::string& label);
    // Creates and shows at once; returns the dialog (null when it could not be made).
    static ConfirmDialog* show(const std::string& message, const std::string& leftLabel,
                               const std::string& rightLabel, const Callback& callback);
    // With the fixed labels "取消" (left) and "确定" (right).
    static ConfirmDialog* show(const std::string& message, const Callback& callback);

    virtual bool init(const std::string& message, const std::string& leftLabel, const std::string& rightLabel,
                      const Callback& callback);
    using Dialog::init;

    // A button's handler: the callback with the button's tag, then dismiss().
    void onClick(pf::Ref* sender);

    static constexpr int kLeftTag = 0;
    static constexpr int kRightTag = 1;

    std::string getDescriptionKind() const override { return "ConfirmDialog"; }

protected:
    ConfirmDialog() = default;
    friend pf::CreateAccess;

    Callback callback_;
};
