#pragma once
// The parts a road model's build makes: its elements, their entities, names and drawn lines.
#include <QString>
#include <memory>
#include <tuple>

#include "RoadFileReader.h"
#include "trel/AxisDbObject.h"
#include "trel/Entities.h"
#include "trel/RoadObjects.h"
#include "vorm/Document.h"
#include "vorm/Graphics.h"

namespace trel::file::parts {

/// A generic element with a shape apart, named.
vorm::OwnerPtr<vorm::IElement> Generic(const vorm::UniIdentity& category, vorm::OwnerPtr<vorm::IExternalObject> external,
                                       vorm::OwnerPtr<vorm::IGraphicsElementShape> shape, const QString& name);
/// An element made with its shape, named whole.
vorm::OwnerPtr<vorm::IElement> Named(vorm::OwnerPtr<vorm::IGenericElement> element, const QString& name);
/// An element made with its shape, named by a shared prefix and a suffix that lives as long as the process.
vorm::OwnerPtr<vorm::IElement> Named(vorm::OwnerPtr<vorm::IGenericElement> element, const vorm::SharedName& prefix, const wchar_t* suffix);
/// A joint's or grip's mark: an octagon of radius r about c, its entity a feature of `owner`.
vorm::OwnerPtr<vorm::IGenericElement> Octagon(const vorm::UniIdentity& category, const GUID& owner, const QString& what,
                                              const vorm::Vector3d& c, double r);
/// The axis points and normals along a stake range, shared by every line drawn beside it there.
std::shared_ptr<const vorm::OffsetSamples> SampleAxis(const AxisDbObject& axis, double from, double to, double farthest);
/// An axis's shape: its line, stake ticks and labels; `points` counts what it draws.
vorm::OwnerPtr<vorm::IGraphicsElementShape> AxisShape(const AxisDbObject& axis, size_t& points);
/// A curve of the road file (a model line's or an imported drawing's).
vorm::OwnerPtr<vorm::ICurve3d> MakeCurve(const CurveSpec& c);

/// How a band kind shows: its category and the words naming it.
struct BandKindInfo {
    const vorm::UniIdentity* category;
    const char* label;
};
BandKindInfo InfoOf(BandKind kind);
/// A band's entity, made in its element's block; `id` outlives the element's creation.
vorm::ExternalInPlace BandEntity(BandKind kind, const std::tuple<GUID>& id);
// An entity of `id` made in its element's block.
template <class E>
struct InBlock {
    explicit InBlock(const GUID& id) : args(id) {}
    operator vorm::ExternalInPlace() const { return vorm::ExternalInPlaceOf<E>(args); }
    std::tuple<GUID> args;
};
/// " left fast lane" and the like, made once: band names point at them.
const wchar_t* BandSuffix(BandKind kind, bool left);
/// " joint 7" and the like, made once for the process: joint names point at them.
const wchar_t* JointSuffix(int index);
bool IsCurb(BandKind k);

}  // namespace trel::file::parts
