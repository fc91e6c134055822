/*
 * Turns the text parameters of a stake demo command into typed options. Axis and road names are
 * looked up among the loaded objects, and the pointers found are stored in place of the names.
 * Read stops at the first problem with a message in error; fields set before that keep their new
 * values, so the options are meant for use only after it returned true.
 */
#include "DemoStakeOptions.h"

#include <QString>

#include "ActionComponents/ToolUtils.h"
#include "trel/AxisAdapter.h"
#include "trel/AxisDbObject.h"
#include "trel/Database.h"
#include "trel/RoadObjects.h"

namespace trel_demo {
namespace {

// A missing key and an empty value both give an empty string; present tells them apart.
std::wstring Value(const vorm::CommandParameters& params, const wchar_t* key, bool* present = nullptr) {
    auto it = params.find(key);
    if (present) *present = it != params.end();
    return it == params.end() ? std::wstring() : it->second.AsWString();
}

trel::AxisDbObject* AxisNamed(const std::wstring& name) {
    trel::AxisAdapterManager* manager = trel::AxisAdapterManager::GetInstance();
    // The manager is tested in the loop condition, so without one the search ends at once with
    // null. The first axis with exactly this name wins.
    for (int i = 0; manager && i < manager->Count(); ++i)
        if (manager->Item(i) && manager->Item(i)->GetName() == name) return manager->Item(i)->GetAxisDbObject();
    return nullptr;
}

trel::CRBRoadObj* RoadNamed(const std::wstring& name) {
    trel::IqDatabase* database = trel::IqSys::GetDatabase();
    if (!database) return nullptr;
    // The database is asked by Qt class name, and the cast below skips whatever is not a road.
    for (const auto& object : database->GetObjects(QString::fromLatin1(trel::CRBRoadObj::staticMetaObject.className()))) {
        auto* road = dynamic_cast<trel::CRBRoadObj*>(object.get());
        if (road && road->Name().toStdWString() == name) return road;
    }
    return nullptr;
}

}  // namespace

bool DemoStakeOptions::Read(const vorm::CommandParameters& params, bool edge, std::wstring& error) {
    bool hasAxis = false, hasRoad = false, hasRepeat = false;
    const std::wstring axisName = Value(params, L"axis", &hasAxis);
    const std::wstring roadName = Value(params, L"road", &hasRoad);
    // Presence counts here, not content: an empty axis= beside road= is refused too.
    if (hasAxis && hasRoad) {
        error = L"give axis= or road=, not both";
        return false;
    }
    if (hasAxis) {
        axis = AxisNamed(axisName);
        if (!axis) {
            error = L"no axis named " + axisName;
            return false;
        }
        // The road-edge stakes work on a road: the first one built on the axis.
        if (edge) {
            road = trel::ToolUtils::GetRoadObjectByAxisId(axis->GetGUID());
            if (!road) {
                error = L"no road is built on the axis " + axisName;
                return false;
            }
        }
    }
    if (hasRoad) {
        road = RoadNamed(roadName);
        if (!road) {
            error = L"no road named " + roadName;
            return false;
        }
    }
    bool hasCancel = false;
    Value(params, L"cancel", &hasCancel);
    // The comma expression looks up repeat only for the edge stakes. As presence alone counts,
    // cancel=0 is refused there as well.
    if (edge && (Value(params, L"repeat", &hasRepeat), hasRepeat || hasCancel)) {
        error = L"repeat= and cancel= are not for the road-edge stakes";
        return false;
    }
    const std::wstring repeatText = Value(params, L"repeat", &hasRepeat);
    if (hasRepeat) {
        bool ok = false;
        repeat = QString::fromStdWString(repeatText).toInt(&ok);
        // Text such as 2.5 fails in toInt, while -1 converts and is caught by the range test.
        if (!ok || repeat < 0) {
            error = L"repeat= takes a whole number of 0 or more";
            return false;
        }
    }
    cancel = Value(params, L"cancel") == L"1";
    noMark = Value(params, L"nomark") == L"1";
    stop = Value(params, L"stop");
    // An empty stop passes for each kind. stop=road passes with edge set and is refused without
    // it.
    if (!stop.empty() && (!edge || (stop != L"road" && stop != L"start"))) {
        error = edge ? L"stop= takes road or start" : L"stop= is for the road-edge stakes";
        return false;
    }
    return true;
}

}  // namespace trel_demo
