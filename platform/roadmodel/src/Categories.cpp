/*
 * Defines the category identities of the road model, each pairing a GUID with a name text. Make
 * builds them during static initialization, so static objects in other source files must not rely
 * on them being ready while they are constructed themselves. The names are a second, readable
 * label and need not match the constant's own name.
 */
#include "trel/Categories.h"

namespace trel {
namespace {
vorm::UniIdentity Make(const wchar_t* guid, const wchar_t* name) {
    return vorm::UniIdentity(vorm::GuidUtils::FromStringOrNull(guid), name);
}
}  // namespace

// Fixed for good: documents and filters compare categories by these GUIDs.
const vorm::UniIdentity Axis_CATEGORY = Make(L"{6A1D2C40-3B71-4E0A-9F01-000000000001}", L"Axis");
const vorm::UniIdentity InterPoint_CATEGORY = Make(L"{6A1D2C40-3B71-4E0A-9F01-000000000002}", L"Axis_InterPoint");
const vorm::UniIdentity Road_CATEGORY = Make(L"{6A1D2C40-3B71-4E0A-9F01-000000000003}", L"Road");
const vorm::UniIdentity SEGMENT_CATEGORY = Make(L"{6A1D2C40-3B71-4E0A-9F01-000000000004}", L"Road_Segment");
// The name prefix groups related categories: Band_ here, Curb_ and Interchange_ further down.
const vorm::UniIdentity FAST_MODEL_CATEGORY = Make(L"{6A1D2C40-3B71-4E0A-9F01-000000000005}", L"Band_FastLane");
const vorm::UniIdentity SLOW_MODEL_CATEGORY = Make(L"{6A1D2C40-3B71-4E0A-9F01-000000000006}", L"Band_SlowLane");
const vorm::UniIdentity SIDEWALK_MODEL_CATEGORY = Make(L"{6A1D2C40-3B71-4E0A-9F01-000000000007}", L"Band_SideWalk");
const vorm::UniIdentity SOILSHOULDER_MODEL_CATEGORY =
    Make(L"{6A1D2C40-3B71-4E0A-9F01-000000000008}", L"Band_SoilShoulder");
const vorm::UniIdentity GREENBAND_MODEL_CATEGORY = Make(L"{6A1D2C40-3B71-4E0A-9F01-000000000009}", L"Band_GreenBand");
// Curbs have categories of their own here, although a road file lists verCurb and flushCurb among
// its band kinds.
const vorm::UniIdentity VER_CURB_CATEGORY = Make(L"{6A1D2C40-3B71-4E0A-9F01-00000000000A}", L"Curb_Vertical");
const vorm::UniIdentity FLUSH_CURB_CATEGORY = Make(L"{6A1D2C40-3B71-4E0A-9F01-00000000000B}", L"Curb_Flush");
const vorm::UniIdentity BANDGRIPPT_CATEGORY = Make(L"{6A1D2C40-3B71-4E0A-9F01-00000000000C}", L"Band_GripPoint");
const vorm::UniIdentity INTERSECTION_CATEGORY = Make(L"{6A1D2C40-3B71-4E0A-9F01-00000000000D}", L"Intersection");
const vorm::UniIdentity INTERCHANGE_NOSE_CATEGORY =
    Make(L"{6A1D2C40-3B71-4E0A-9F01-00000000000E}", L"Interchange_Nose");
const vorm::UniIdentity INTERCHANGE_CONNECTIONLANE_CATEGORY =
    Make(L"{6A1D2C40-3B71-4E0A-9F01-00000000000F}", L"Interchange_ConnectionLane");
// The last group counts in hexadecimal, so 10 follows 0F; a new entry must take a value not used
// above.
const vorm::UniIdentity INTERCHANGE_AUXILIARYLANE_CATEGORY =
    Make(L"{6A1D2C40-3B71-4E0A-9F01-000000000010}", L"Interchange_AuxiliaryLane");
const vorm::UniIdentity TREL_SELECTED_ELEMENT_STYLE_CATEGORY =
    Make(L"{6A1D2C40-3B71-4E0A-9F01-000000000011}", L"Trel_SelectedElementStyle");
// Its GUID stands outside the numbered series, so it takes no number from it.
const vorm::UniIdentity ROADMODEL_IMPORT_CAD_CATEGORY =
    Make(L"{CBCEA826-36F2-4254-9909-DDA96FFC6D03}", L"Import_CAD_Curve");

}  // namespace trel
