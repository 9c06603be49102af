#pragma once
// File systems without hard links (vfat, exFAT, some network ones), for
// tests: a test that uses this gets a link() of its own in its program,
// which makes the real call unless a LinksFailingWith exists.

namespace testsupport {

// While it exists, every link() of the test program fails with `error`.
class LinksFailingWith {
public:
    explicit LinksFailingWith(int error);
    ~LinksFailingWith();
    LinksFailingWith(const LinksFailingWith&) = delete;
    LinksFailingWith& operator=(const LinksFailingWith&) = delete;
};

} // namespace testsupport
