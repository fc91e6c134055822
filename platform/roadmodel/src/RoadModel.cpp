/*
 * Clears the shared stores of a road model and registers how its categories look and what they are
 * called. Reset empties the database, the axis adapters and the profiles, which are reached
 * through static accessors, so it affects every user of them in the process.
 * RegisterCategoryStyles fills vorm's style table and ends by calling RegisterCategoryNames, so
 * one call sets up both. Both tables are keyed by category identity, apart from two names that are
 * keyed by entity class.
 */
#include "trel/RoadModel.h"

#include "trel/AxisAdapter.h"
#include "trel/Categories.h"
#include "trel/Database.h"
#include "trel/Entities.h"
#include "trel/Profiles.h"
#include "vorm/CategoryNames.h"
#include "vorm/ModelViewWidget.h"

#include <QtGlobal>

namespace trel {

// The three stores are emptied together because a build enters each axis in a database, an adapter
// store and a profile store alike, the profiles under the axis GUID. Clearing only some would
// leave adapters or profiles of axes that the database no longer holds.
void RoadModel::Reset() {
    IqSys::GetDatabase()->Clear();
    AxisAdapterManager::SetInstanceAvailable(true);
    AxisAdapterManager::Storage().Clear();
    ProfileRegistry::Get().Clear();
}

// Categories that share ground are kept apart by their order number: areas at 9 lie below bands at
// 10, curbs at 11 above those, then segment outlines at 12 and road edges at 13. A new category
// needs a number that fits this stack.
void RoadModel::RegisterCategoryStyles() {
    auto set = [](const vorm::UniIdentity& c, QColor pen, QColor fill, double width, int order) {
        vorm::CategoryStyle s;
        s.pen = pen;
        // A fill with alpha 0 leaves only the pen visible. Segments depend on this: their outline
        // encloses their own bands and has a higher order, so an opaque fill would cover them.
        s.fill = fill;
        s.penWidth = width;
        s.order = order;
        vorm::CategoryStyles::Set(c, s);
    };
    // Bands first (filled), then their outlines, then axes and points on top.
    set(FAST_MODEL_CATEGORY, QColor(70, 70, 80), QColor(110, 110, 125), 1.0, 10);
    set(SLOW_MODEL_CATEGORY, QColor(80, 80, 90), QColor(150, 150, 160), 1.0, 10);
    set(GREENBAND_MODEL_CATEGORY, QColor(40, 120, 40), QColor(120, 190, 110), 1.0, 10);
    set(SIDEWALK_MODEL_CATEGORY, QColor(140, 120, 90), QColor(225, 210, 170), 1.0, 10);
    set(SOILSHOULDER_MODEL_CATEGORY, QColor(120, 90, 50), QColor(180, 150, 100), 1.0, 10);
    set(VER_CURB_CATEGORY, QColor(40, 40, 40), QColor(240, 240, 240), 1.0, 11);
    set(FLUSH_CURB_CATEGORY, QColor(60, 60, 60), QColor(215, 215, 215), 1.0, 11);
    set(SEGMENT_CATEGORY, QColor(90, 90, 200, 120), QColor(0, 0, 0, 0), 1.0, 12);
    set(Road_CATEGORY, QColor(20, 20, 20), QColor(0, 0, 0, 0), 2.0, 13);
    set(INTERSECTION_CATEGORY, QColor(60, 60, 110), QColor(140, 140, 170), 1.0, 9);
    set(INTERCHANGE_NOSE_CATEGORY, QColor(150, 120, 20), QColor(230, 200, 80), 1.0, 9);
    set(INTERCHANGE_CONNECTIONLANE_CATEGORY, QColor(80, 80, 120), QColor(130, 140, 180), 1.0, 9);
    set(INTERCHANGE_AUXILIARYLANE_CATEGORY, QColor(90, 110, 120), QColor(160, 180, 190), 1.0, 9);
    set(Axis_CATEGORY, QColor(200, 30, 30), QColor(0, 0, 0, 0), 1.5, 20);
    set(InterPoint_CATEGORY, QColor(200, 30, 30), QColor(255, 255, 255), 1.0, 21);
    set(BANDGRIPPT_CATEGORY, QColor(20, 120, 200), QColor(120, 190, 240), 1.0, 21);
    set(ROADMODEL_IMPORT_CAD_CATEGORY, QColor(30, 130, 150), QColor(0, 0, 0, 0), 1.0, 5);
    set(TREL_SELECTED_ELEMENT_STYLE_CATEGORY, QColor(255, 140, 0), QColor(255, 140, 0, 60), 2.0, 30);
    RegisterCategoryNames();
}

void RoadModel::RegisterCategoryNames() {
    // Chinese as the module writes its texts; the English translation has each of them.
    const std::wstring module = L"TrelBaseInteraction";
    // QT_TRANSLATE_NOOP yields its text unchanged and only marks it for Qt's translation tools, so
    // the Chinese text is itself the lookup key: editing it here without the translation file
    // loses the English. The context is repeated as a literal, because the tools read the source,
    // and must stay equal to `module`.
    auto name = [&](const vorm::UniIdentity& c, const wchar_t* text) { vorm::CategoryNames::Set(c, module, text); };
    name(Axis_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"道路中线"));
    name(InterPoint_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"中线交点"));
    name(Road_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"道路"));
    name(SEGMENT_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"道路分段"));
    name(FAST_MODEL_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"快车道"));
    name(SLOW_MODEL_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"慢车道"));
    name(SIDEWALK_MODEL_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"人行道"));
    name(SOILSHOULDER_MODEL_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"土路肩"));
    name(GREENBAND_MODEL_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"绿化带"));
    name(VER_CURB_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"立缘石"));
    name(FLUSH_CURB_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"平缘石"));
    name(BANDGRIPPT_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"板块夹点"));
    name(INTERSECTION_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"交叉口"));
    name(INTERCHANGE_NOSE_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"立交鼻端"));
    name(INTERCHANGE_CONNECTIONLANE_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"立交连接道"));
    name(INTERCHANGE_AUXILIARYLANE_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"立交辅助车道"));
    name(TREL_SELECTED_ELEMENT_STYLE_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选中样式"));
    // A built-in vorm category: it is named here, but RegisterCategoryStyles sets no style for it.
    name(vorm::BuiltInCategoryUniIdentities::BICU_MODEL_LINE, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"模型线"));
    name(ROADMODEL_IMPORT_CAD_CATEGORY, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"导入的 CAD 曲线"));
    // Separators and cycle paths show under the green bands and slow lanes, named as what they are.
    vorm::CategoryNames::SetForKind(TrelEntitySeparator::ClassType(), module,
                                    QT_TRANSLATE_NOOP("TrelBaseInteraction", L"分隔带"));
    vorm::CategoryNames::SetForKind(TrelEntityCyclePath::ClassType(), module,
                                    QT_TRANSLATE_NOOP("TrelBaseInteraction", L"非机动车道"));
}

}  // namespace trel
