/*
 * Turns ids and numbers into the text that the road demo commands report; both name functions look
 * the object up through Find at each call and keep nothing between calls.
 */
#include "DemoRoadText.h"

#include <QString>

#include "trel/AxisDbObject.h"
#include "trel/Database.h"
#include "trel/RoadObjects.h"

namespace trel_demo {
namespace {

template <class T>
const T* Find(const GUID& id) {
    trel::IqSys* sys = trel::IqSys::getSys();
    auto* database = sys ? dynamic_cast<trel::IqDatabase*>(sys->queryService(QString::fromLatin1(
                               trel::IqSys::DatabaseServiceId())))
                         : nullptr;
    // Null also results when the id belongs to an object that is not a T, so an axis id given to
    // RoadNameText yields empty text.
    return database ? dynamic_cast<const T*>(database->GetObject(id, 0).get()) : nullptr;
}

}  // namespace

std::wstring RoadNameText(const GUID& roadId) {
    const auto* road = Find<trel::CRBRoadObj>(roadId);
    return road ? road->Name().toStdWString() : std::wstring();
}

std::wstring AxisNameText(const GUID& axisId) {
    const auto* axis = Find<trel::AxisDbObject>(axisId);
    return axis ? axis->Name().toStdWString() : std::wstring();
}

std::wstring GuidText(const GUID& id) { return vorm::GuidUtils::ToString(id); }

// Fixed notation without an exponent: 12.5 becomes 12.500000.
std::wstring NumberText(double value) { return QString::number(value, 'f', 6).toStdWString(); }

}  // namespace trel_demo
