#pragma once

// Cleanup after every test, in the manner of Qt's autotests: a test fails if it leaves behind
// something the next test, or the program, would trip over. Each kind of leftover has a probe;
// a suite gets the probes of the layers it links (tests/CMakeLists.txt), with no code of its
// own. A probe compares the end of a test with its start, so a leftover fails only the test
// that left it; a probe that can undo what was left does so after reporting it.

#include <memory>
#include <string>

class LeftoverProbe {
public:
    virtual ~LeftoverProbe() = default;
    // Called before each test, before its fixture is set up.
    virtual void Start() {}
    // Called after each test, once its fixture is torn down: what the test left, in words for
    // the failure message, or empty when it left nothing.
    virtual std::string Leftover() = 0;
};

// Checks with probe around every test from now on. Meant for static initialisation, before
// the tests run. A test that left something is reported as failed, with what it left.
void AddLeftoverProbe(std::unique_ptr<LeftoverProbe> probe);
