#pragma once
// KeyCode: the keys a keyboard listener hears. BACK is the system back button (Escape on a
// desktop keyboard maps to it).

namespace pf {

enum class KeyCode {
    NONE,
    BACK,
    MENU,
    ESCAPE,
    ENTER,
    SPACE,
    BACKSPACE,
    TAB,
    LEFT_ARROW,
    RIGHT_ARROW,
    UP_ARROW,
    DOWN_ARROW,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    DIGIT_0, DIGIT_1, DIGIT_2, DIGIT_3, DIGIT_4, DIGIT_5, DIGIT_6, DIGIT_7, DIGIT_8, DIGIT_9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// A short name for logs ("BACK", "A", …).
const char* keyCodeName(KeyCode code);

}  // namespace pf
