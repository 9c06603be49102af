#pragma once
// A base that forbids copying its derived class.

class TUncopyable {
protected:
    TUncopyable() = default;
    ~TUncopyable() = default;

public:
    TUncopyable(const TUncopyable&) = delete;
    TUncopyable& operator=(const TUncopyable&) = delete;
};
