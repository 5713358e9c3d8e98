/*
 * Carries the game's requests to static methods of two Java classes, one for the host's services
 * and one for statistics, and converts strings both ways. A request builds a Call, which finds the
 * thread's JNIEnv, the cached class and the method, makes the JNI call, then asks returned()
 * before it trusts a result. A missing method or a Java exception thus ends as false, an empty
 * value or no effect, and not as a failure in the game. Local references made during a request die
 * with its Call, so results are copied into C++ values first.
 */
#include "host/jni/JniHost.h"

#include "platform/base/Log.h"
#include "platform/base/Utf8.h"

namespace {

// Appends the code point as UTF-16.
void appendUtf16(std::u16string& out, uint32_t cp) {
    // Code points from U+10000 up need a surrogate pair: U+1F41F less 0x10000 is 0xF41F, whose
    // upper ten bits give 0xD83D and lower ten 0xDC1F. The caller passes valid code points, so the
    // result fits the two ten-bit halves.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Decodes strictly and does not fail: a byte that cannot start or complete a valid sequence
// becomes U+FFFD. For example, E2 82 AC gives 0x2, then 0x82, then 0x20AC.
std::u16string utf8ToUtf16(const std::string& s) {
    std::u16string out;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0;
        size_t len = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            appendUtf16(out, 0xFFFD);
            ++i;
            continue;
        }
        // The length is checked before the continuation bytes are read, so a sequence cut off at
        // the end of the string is not read past it.
        bool ok = i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are invalid too.
        static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by sequence length. C0 80 decodes to 0, below the two-byte minimum
        // of 0x80, and is refused.
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            appendUtf16(out, 0xFFFD);
            // Moves on by one byte, not by len, so a valid character right after the bad byte is
            // not swallowed. A cut-off E2 82 therefore yields two replacement characters.
            ++i;
            continue;
        }
        appendUtf16(out, cp);
        i += len;
    }
    return out;
}

}  // namespace

// One static method call: resolves the class and method inside a local frame, and after
// the call clears any Java exception. ok() is false when the method cannot be called.
struct JniHost::Call {
    // env is set first, and the body relies on it. After construction callers must test ok()
    // before they use clazz or method.
    Call(JniHost& host, const std::string& cls, const char* name, const char* sig) : env(host.env()) {
        if (!env) return;
        // The frame collects the local references of this call, such as argument strings and
        // results, which could otherwise pile up on a thread that stays in native code for long.
        if (env->PushLocalFrame(16) != JNI_OK) {
            env->ExceptionClear();
            // A null env tells the destructor that there is no frame to pop.
            env = nullptr;
            return;
        }
        clazz = host.findClass(env, cls);
        if (clazz) method = env->GetStaticMethodID(clazz, name, sig);
        if (!method) {
            // A failed lookup leaves a Java exception pending, and most JNI functions must not be
            // called in that state.
            env->ExceptionClear();
            const std::string what = cls + "." + name + sig;
            // Logged once per class, method and signature, since a request may be repeated often.
            if (!host.reported_[what]) {
                host.reported_[what] = true;
                pf::log("host lacks %s, skipped", what.c_str());
            }
        }
    }
    ~Call() {
        if (!env) return;
        // Covers paths that leave without calling returned(). Popping the frame frees its local
        // references, so no jobject or jstring from this call may outlive the Call.
        env->ExceptionClear();
        env->PopLocalFrame(nullptr);
    }
    bool ok() const { return env && method; }
    // After the call: true when it returned normally (a thrown exception is cleared).
    bool returned() {
        // Ask this before using a result: after an exception the returned value has no meaning.
        if (!env->ExceptionCheck()) return true;
        env->ExceptionClear();
        pf::log("host method threw, result ignored");
        return false;
    }

    JNIEnv* env = nullptr;
    jclass clazz = nullptr;
    jmethodID method = nullptr;
};

JniHost::JniHost(JavaVM* vm, std::string rovavClass, std::string statsClass)
    : vm_(vm), rovavClass_(std::move(rovavClass)), statsClass_(std::move(statsClass)) {}

// The cached classes are global references, which Java keeps alive until they are deleted
// explicitly. Without an environment for this thread they cannot be released, so they are left.
JniHost::~JniHost() {
    JNIEnv* e = env();
    if (!e) return;
    for (auto& kv : classes_)
        if (kv.second) e->DeleteGlobalRef(kv.second);
}

// A JNIEnv is valid only on its own thread, so it is looked up for each use and not stored. A
// thread Java does not know yet is attached first; null means that there is no VM or that it gave
// no environment.
JNIEnv* JniHost::env() {
    if (!vm_) return nullptr;
    void* e = nullptr;
    const jint rc = vm_->GetEnv(&e, JNI_VERSION_1_6);
    if (rc == JNI_OK) return static_cast<JNIEnv*>(e);
    if (rc == JNI_EDETACHED) {
        JNIEnv* attached = nullptr;
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) == JNI_OK) return attached;
    }
    return nullptr;
}

jclass JniHost::findClass(JNIEnv* e, const std::string& name) {
    auto it = classes_.find(name);
    if (it != classes_.end()) return it->second;
    jclass local = e->FindClass(name.c_str());
    if (!local) {
        // Not cached: the host may still load the class later.
        e->ExceptionClear();
        return nullptr;
    }
    // The local reference ends with the caller's frame, so the cache needs a global one to stay
    // valid across calls and threads.
    jclass global = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    classes_[name] = global;
    return global;
}

jstring JniHost::newString(JNIEnv* e, const std::string& utf8) {
    // Goes through UTF-16 because JNI's own NewStringUTF expects modified UTF-8, which encodes
    // characters beyond U+FFFF and the zero character differently from standard UTF-8. The length
    // is passed explicitly, so embedded zeros survive. The result is a local reference.
    const std::u16string u = utf8ToUtf16(utf8);
    return e->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

std::string JniHost::toUtf8(JNIEnv* e, jstring s) {
    std::string out;
    // Null gives an empty string, so callers can pass a Java result on without a check of their
    // own.
    if (!s) return out;
    const jsize n = e->GetStringLength(s);
    const jchar* chars = e->GetStringChars(s, nullptr);
    if (!chars) {
        // The characters could not be obtained; the exception is cleared so that later JNI calls
        // stay legal.
        e->ExceptionClear();
        return out;
    }
    for (jsize i = 0; i < n; ++i) {
        uint32_t c = chars[i];
        // Joins a high and a low surrogate into one code point: D83D DC1F gives 0x10000 + 0xF400 +
        // 0x1F = 0x1F41F. The test of i + 1 keeps a high surrogate at the very end from reading
        // past the string.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form, so it is replaced.
            c = 0xFFFD;
        }
        pf::appendUtf8(out, c);
    }
    e->ReleaseStringChars(s, chars);
    return out;
}

// --- Rovav ---

bool JniHost::isAdEnabled(int unit) {
    Call c(*this, rovavClass_, "isAdEnabled", "(I)Z");
    // A host without the method counts as having the ad unit disabled.
    if (!c.ok()) return false;
    const jboolean r = c.env->CallStaticBooleanMethod(c.clazz, c.method, static_cast<jint>(unit));
    // The order matters: returned() runs first, so the value of a call that threw is not looked
    // at.
    return c.returned() && r == JNI_TRUE;
}

bool JniHost::isAdReady(int unit) {
    Call c(*this, rovavClass_, "isAdReady", "(I)Z");
    if (!c.ok()) return false;
    const jboolean r = c.env->CallStaticBooleanMethod(c.clazz, c.method, static_cast<jint>(unit));
    return c.returned() && r == JNI_TRUE;
}

void JniHost::showAd(int unit) {
    Call c(*this, rovavClass_, "showAd", "(I)V");
    if (!c.ok()) return;
    c.env->CallStaticVoidMethod(c.clazz, c.method, static_cast<jint>(unit));
    // The answer is not needed here, but the call logs and clears an exception thrown by the host.
    c.returned();
}

namespace {
// JNI signatures: the parameters stand in the parentheses, the return type after them. They have
// to match the Java declaration exactly, or the lookup fails and the request is skipped.
const char* const kVoid = "()V";
const char* const kBool = "()Z";
const char* const kStringSig = "()Ljava/lang/String;";
}  // namespace

void JniHost::rateApp() {
    voidStringCall(rovavClass_.c_str(), "rateApp", kVoid, {});
}
void JniHost::exit() {
    voidStringCall(rovavClass_.c_str(), "exit", kVoid, {});
}
void JniHost::loginQQ() {
    voidStringCall(rovavClass_.c_str(), "loginQQ", kVoid, {});
}

bool JniHost::supportLogin() {
    Call c(*this, rovavClass_, "supportLogin", kBool);
    if (!c.ok()) return false;
    const jboolean r = c.env->CallStaticBooleanMethod(c.clazz, c.method);
    return c.returned() && r == JNI_TRUE;
}

bool JniHost::isTraditionalChinese() {
    Call c(*this, rovavClass_, "isTraditionalChinese", kBool);
    if (!c.ok()) return false;
    const jboolean r = c.env->CallStaticBooleanMethod(c.clazz, c.method);
    return c.returned() && r == JNI_TRUE;
}

void JniHost::sendMail(const std::string& address, const std::string& subject) {
    voidStringCall(rovavClass_.c_str(), "sendMail", "(Ljava/lang/String;Ljava/lang/String;)V",
                   {address, subject});
}

void JniHost::openLink(const std::string& url) {
    voidStringCall(rovavClass_.c_str(), "openLink", "(Ljava/lang/String;)V", {url});
}

void JniHost::setWallpaper(const std::string& name, const std::string& imagePath) {
    voidStringCall(rovavClass_.c_str(), "setWallpaper", "(Ljava/lang/String;Ljava/lang/String;)V",
                   {name, imagePath});
}

std::vector<int> JniHost::getSharePlatforms() {
    std::vector<int> out;
    Call c(*this, rovavClass_, "getSharePlatforms", "()[I");
    if (!c.ok()) return out;
    jobject r = c.env->CallStaticObjectMethod(c.clazz, c.method);
    // A null array is treated like an empty one: no share platforms.
    if (!c.returned() || !r) return out;
    jintArray arr = static_cast<jintArray>(r);
    const jsize n = c.env->GetArrayLength(arr);
    // The array is copied out while the local frame still holds it. A jint buffer is used because
    // that is the type JNI writes; assign then converts to int.
    std::vector<jint> buf(static_cast<size_t>(n));
    if (n > 0) c.env->GetIntArrayRegion(arr, 0, n, buf.data());
    if (!c.returned()) return out;
    out.assign(buf.begin(), buf.end());
    return out;
}

void JniHost::share(int platform, const std::string& imagePath, const std::string& title,
                    const std::string& text, const std::string& link) {
    Call c(*this, rovavClass_, "share",
           "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    if (!c.ok()) return;
    JNIEnv* e = c.env;
    // The variadic arguments follow the signature in order: the int first, then the image path,
    // title, text and link. The compiler does not check them against it. The four strings are
    // local references that the Call's frame releases.
    e->CallStaticVoidMethod(c.clazz, c.method, static_cast<jint>(platform), newString(e, imagePath),
                            newString(e, title), newString(e, text), newString(e, link));
    c.returned();
}

void JniHost::scheduleNotification(const std::string& text, float delaySeconds) {
    Call c(*this, rovavClass_, "scheduleNotification", "(Ljava/lang/String;F)V");
    if (!c.ok()) return;
    // A float travels through the variadic call as a double, as JNI expects.
    c.env->CallStaticVoidMethod(c.clazz, c.method, newString(c.env, text),
                                static_cast<jdouble>(delaySeconds));
    c.returned();
}

// Shared by the text getters below. A missing method, an exception and a null result all come back
// as an empty string, so callers cannot tell them apart.
std::string JniHost::stringQuery(const char* name) {
    Call c(*this, rovavClass_, name, kStringSig);
    if (!c.ok()) return std::string();
    jobject r = c.env->CallStaticObjectMethod(c.clazz, c.method);
    if (!c.returned()) return std::string();
    // The text is converted before c is destroyed, while the local reference is still valid.
    return toUtf8(c.env, static_cast<jstring>(r));
}

std::string JniHost::getModel() {
    return stringQuery("getModel");
}
std::string JniHost::getOsVersion() {
    return stringQuery("getOsVersion");
}
std::string JniHost::getPackage() {
    return stringQuery("getPackage");
}
std::string JniHost::getVersion() {
    return stringQuery("getVersion");
}
std::string JniHost::getBuild() {
    return stringQuery("getBuild");
}
std::string JniHost::getChannel() {
    return stringQuery("getChannel");
}
std::string JniHost::getIdfa() {
    return stringQuery("getIdfa");
}

// --- Stats ---

void JniHost::onEvent(const std::string& name) {
    voidStringCall(statsClass_.c_str(), "onEvent", "(Ljava/lang/String;)V", {name});
}

void JniHost::use(const std::string& item, int count, double amount) {
    Call c(*this, statsClass_, "use", "(Ljava/lang/String;ID)V");
    if (!c.ok()) return;
    c.env->CallStaticVoidMethod(c.clazz, c.method, newString(c.env, item), static_cast<jint>(count),
                                static_cast<jdouble>(amount));
    c.returned();
}

void JniHost::buy(const std::string& item, int count, double amount) {
    Call c(*this, statsClass_, "buy", "(Ljava/lang/String;ID)V");
    if (!c.ok()) return;
    c.env->CallStaticVoidMethod(c.clazz, c.method, newString(c.env, item), static_cast<jint>(count),
                                static_cast<jdouble>(amount));
    c.returned();
}

void JniHost::bonus(double coins, int source) {
    Call c(*this, statsClass_, "bonus", "(DI)V");
    if (!c.ok()) return;
    // The double comes before the int here, unlike in use and buy, to match "(DI)V".
    c.env->CallStaticVoidMethod(c.clazz, c.method, static_cast<jdouble>(coins), static_cast<jint>(source));
    c.returned();
}

void JniHost::setUserLevel(int level) {
    Call c(*this, statsClass_, "setUserLevel", "(I)V");
    if (!c.ok()) return;
    c.env->CallStaticVoidMethod(c.clazz, c.method, static_cast<jint>(level));
    c.returned();
}

// For void methods whose parameters are all strings. The signature must name as many strings as
// args holds, since JNI reads that many values from the array without knowing its size.
void JniHost::voidStringCall(const char* cls, const char* name, const char* sig,
                             const std::vector<std::string>& args) {
    Call c(*this, cls, name, sig);
    if (!c.ok()) return;
    JNIEnv* e = c.env;
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) values[i].l = newString(e, args[i]);
    // The array form of the call is used because the number of arguments is known only at run
    // time. With no arguments the array is empty and JNI reads nothing from it.
    e->CallStaticVoidMethodA(c.clazz, c.method, values.data());
    c.returned();
}
