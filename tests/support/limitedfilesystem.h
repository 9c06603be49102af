#pragma once
// File systems that give less than ext4 does, for tests: one without hard
// links (vfat, exFAT, some network ones), one without rename flags (FUSE
// ones, such as exFAT's). A test that uses either gets link() and renameat2()
// of its own in its program, which make the real calls unless one exists.

namespace testsupport {

// While it exists, every link() of the test program fails with `error`.
class LinksFailingWith {
public:
    explicit LinksFailingWith(int error);
    ~LinksFailingWith();
    LinksFailingWith(const LinksFailingWith&) = delete;
    LinksFailingWith& operator=(const LinksFailingWith&) = delete;
};

// While it exists, every renameat2() of the test program with flags fails
// with EINVAL, as a FUSE file system's does.
class RenameFlagsRefused {
public:
    RenameFlagsRefused();
    ~RenameFlagsRefused();
    RenameFlagsRefused(const RenameFlagsRefused&) = delete;
    RenameFlagsRefused& operator=(const RenameFlagsRefused&) = delete;
};

} // namespace testsupport
