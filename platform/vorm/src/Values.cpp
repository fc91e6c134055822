/*
 * Defines shared ids, vectors and category identities as namespace-scope constants. The two
 * category GUIDs differ only in their last digit.
 */
#include "vorm/Values.h"

namespace vorm {

const ElementId ElementId::InvalidID{};
const Vector3d Vector3d::Zero{0, 0, 0};
const Vector3d Vector3d::UnitZ{0, 0, 1};

const UniIdentity BuiltInCategoryUniIdentities::BICU_MODEL_LINE(
    GuidUtils::FromStringOrNull(L"{6B1C4A0E-3D52-4F7B-9E0A-5C1D2B7E8F10}"), L"ModelLine");
const UniIdentity BuiltInCategoryUniIdentities::BICU_TEXT(
    GuidUtils::FromStringOrNull(L"{6B1C4A0E-3D52-4F7B-9E0A-5C1D2B7E8F11}"), L"Text");

}  // namespace vorm
