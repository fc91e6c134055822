#pragma once
/// What the stake demo commands take: a known axis or road, and how their receiver answers.
#include <string>

#include "vorm/Command.h"

namespace trel {
class AxisDbObject;
class CRBRoadObj;
}  // namespace trel

namespace trel_demo {

struct DemoStakeOptions {
    trel::AxisDbObject* axis = nullptr;  // axis=NAME
    trel::CRBRoadObj* road = nullptr;    // road=NAME
    int repeat = 0;                      // repeat=N: IsRepeat for the first N confirmations
    bool cancel = false;                 // cancel=1: IsCancel after those
    std::wstring stop;                   // stop=road|start: the callback returns false there
    bool noMark = false;                 // nomark=1: the receiver clears IsMark

    /// Reads the parameters; false, with `error` saying what is wrong, for an unknown axis or road
    /// or a value that does not fit.
    bool Read(const vorm::CommandParameters& params, bool edge, std::wstring& error);
};

}  // namespace trel_demo
