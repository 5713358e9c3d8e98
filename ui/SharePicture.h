#pragma once
// SharePicture: the picture every share hands to the host, and the share itself. It is the
// running play scene's layer (Game::current, with all its children: after a solve that
// includes the level-complete screen) with a band at the bottom in the current skin's share
// colours: a vw x 246 band in shareBandColor, a 4-unit line in shareLineColor along its top
// (y 240) and the banner picture (Traditional Chinese, Simplified Chinese or English) with
// its lower-left corner at (16, 28), a further 126 to the right on screens wider than 900.
// What was added to the scene itself (the button bar, the camera bar, the hint panel, the
// share panel, dialogs) is not in it.
//
// take() draws the picture at once into a render texture of vw x vh and saves it as a JPEG
// in the background, into a file of its own; the callback then runs on the game thread with
// the picture, or with null when the save failed (logged: nothing is shared then). share()
// puts that file in place as "lumo.jpg" in the writable directory (a rename: the file is
// complete or absent, never half written) and hands it to the host with the title "LUMO".
// So two shares in quick succession each share their own picture, even when the second save
// ends before the first share (a camera bar that slides away first, say). A picture never
// shared removes its file when it is destroyed; one left by a crash is named like an
// unfinished write, so the clean-up of unfinished writes at launch removes it.
//
// Reference counted: the completion of a save holds the picture (and the picture holds the
// render texture and the band until the save has ended). Game thread only.

#include <functional>
#include <string>

#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"

namespace pf {
class LayerColor;
class RenderTexture;
}  // namespace pf

class SharePicture : public pf::Ref {
public:
    // The file every share hands to the host, in the writable directory.
    static constexpr const char* kFileName = "lumo.jpg";
    static constexpr float kBandHeight = 246;

    using Callback = std::function<void(SharePicture* picture)>;

    // Draws the picture and starts its save; done runs once the save has ended, on the game
    // thread (picture null when it failed). False, with a log line and done never called,
    // when there is no play scene or nothing could be drawn or saved.
    static bool take(const Callback& done);

    // The banner picture for the device's language.
    static std::string bannerFile();
    // The band of a picture vw wide, with its line and its banner (named kNameBanner);
    // autoreleased, null when it cannot be made.
    static pf::LayerColor* createBand(float vw);
    static const char* const kNameBanner;  // "banner"
    // The texts that go with a share: the link (the game's web page for Facebook and
    // Twitter, else empty) and the plea for help of the camera bar and the hint panel (for
    // Facebook and Twitter, else empty).
    static std::string linkFor(int platform);
    static std::string helpTextFor(int platform);

    // Puts the picture in place as "lumo.jpg" and shares it to platform; false (logged,
    // nothing shared) when the file cannot be put in place or was shared already.
    bool share(int platform, const std::string& text, const std::string& link);

    // The saved picture (its own file until shared, then "lumo.jpg"); "" before the save ended.
    const std::string& getPath() const { return path_; }
    bool isShared() const { return shared_; }

    ~SharePicture() override;

protected:
    SharePicture() = default;

private:
    void onSaved(const std::string& path);

    pf::RefPtr<pf::RenderTexture> target_;  // until the save has ended
    pf::RefPtr<pf::LayerColor> band_;       // the same
    std::string path_;
    bool shared_ = false;
};
