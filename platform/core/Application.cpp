/*
 * Keeps the process-wide application pointer, the GL context attributes and the language code.
 * Setting a language normalises it before storing; getCurrentLanguage() later derives the enum
 * from the stored code.
 */
#include "platform/core/Application.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/base/Log.h"

namespace pf {

namespace {
Application* instance = nullptr;
GLContextAttrs contextAttrs;
std::mutex languageMutex;
std::string languageCode = "en";

std::string lower(std::string s) {
    // The cast matters: tolower() is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::replace(s.begin(), s.end(), '_', '-');
    return s;
}
}  // namespace

Application::Application() {
    if (instance) log("Application: a second application object replaces the first");
    instance = this;
}

Application::~Application() {
    // An object that was already replaced must not clear its successor's registration.
    if (instance == this) instance = nullptr;
}

Application* Application::getInstance() {
    return instance;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs = attrs;
}
GLContextAttrs Application::getGLContextAttrs() {
    return contextAttrs;
}

std::string Application::getCurrentLanguageCode() {
    std::lock_guard<std::mutex> lock(languageMutex);
    return languageCode;
}

LanguageType Application::getCurrentLanguage() {
    std::string code = lower(getCurrentLanguageCode());
    // rfind() from position 0 is a prefix test, so "zh-Hans" and "zh-Hant" both match.
    if (code.rfind("zh", 0) == 0) return LanguageType::CHINESE;
    if (code.rfind("en", 0) == 0) return LanguageType::ENGLISH;
    return LanguageType::OTHER;
}

void Application::setCurrentLanguageCode(const std::string& code) {
    std::string l = lower(code);
    // Codes other than Chinese keep their spelling; an empty one becomes English.
    std::string normalised = code.empty() ? "en" : code;
    if (l.rfind("zh", 0) == 0) {
        // A script or region marker selects traditional: "zh_TW" is lowered to "zh-tw" and stored
        // as "zh-Hant", while "zh_CN" becomes "zh-Hans".
        bool traditional = l.find("hant") != std::string::npos || l.find("tw") != std::string::npos ||
                           l.find("hk") != std::string::npos || l.find("mo") != std::string::npos;
        normalised = traditional ? "zh-Hant" : "zh-Hans";
    }
    std::lock_guard<std::mutex> lock(languageMutex);
    languageCode = normalised;
}

}  // namespace pf
