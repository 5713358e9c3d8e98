#pragma once
// Observer of the coin balance: coin displays register with IapManager while they are in a
// scene and are told the new balance after every change. Not owned by IapManager; a
// listener removes itself before it is destroyed.

class CoinsListener {
public:
    virtual ~CoinsListener() = default;
    virtual void onCoinsChanged(int coins) = 0;
};
