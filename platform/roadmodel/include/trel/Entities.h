#pragma once
/// Road entities: the external objects of the document elements that show road-model objects.
/// Each answers kind queries for its exact kind and for vorm::IExternalObject only.
/// The road model makes most of them in their element's own block (vorm::ExternalInPlaceOf): such
/// an entity lives and goes with its element, as one the element owned apart would.
#include <QString>

#include "trel/Database.h"
#include "vorm/BulkStorage.h"
#include "vorm/Document.h"

namespace trel {

/// What every entity shares: its owner element and the GUID of the database object it shows.
class TrelEntityBase : public vorm::IExternalObject, public vorm::BulkAllocated {
public:
    explicit TrelEntityBase(const GUID& dbObjectId) : m_dbId(dbObjectId) {}
    vorm::IElement* GetOwnerElement() const override { return m_owner; }
    void SetOwnerElement(vorm::IElement* element) override { m_owner = element; }
    /// The GUID of the database object this entity shows.
    void GetDbObjectGUID(GUID& id) const { id = m_dbId; }
    const GUID& DbObjectGUID() const { return m_dbId; }
    /// The database object itself, looked up now; null when the database has none under the GUID.
    RBDbObject* GetDbObject() const;

private:
    vorm::IElement* m_owner = nullptr;
    GUID m_dbId;
};

/// Gives an entity class its kind answers; Self declares ClassType().
template <class Self>
class TrelEntityKind : public TrelEntityBase {
public:
    using TrelEntityBase::TrelEntityBase;
    const char* ObjectKind() const override { return Self::ClassType(); }
    void* QueryObject(const char* kind) const override {
        return vorm::QueryKinds<Self, vorm::IExternalObject>(static_cast<const Self*>(this), kind);
    }
};

/// A road as a whole (the database object is the road).
class TrelEntity final : public TrelEntityKind<TrelEntity> {
public:
    VORM_DECLARE_CLASS_TYPE("trel::TrelEntity")
    using TrelEntityKind::TrelEntityKind;
};
/// A road segment (CRBRoadSegmentObj).
class TrelEntitySection final : public TrelEntityKind<TrelEntitySection> {
public:
    VORM_DECLARE_CLASS_TYPE("trel::TrelEntitySection")
    using TrelEntityKind::TrelEntityKind;
};
/// A carriageway or green band (CRBZonalSubassemblyObj).
class TrelEntityXarriageWay final : public TrelEntityKind<TrelEntityXarriageWay> {
public:
    VORM_DECLARE_CLASS_TYPE("trel::TrelEntityXarriageWay")
    using TrelEntityKind::TrelEntityKind;
};
/// A cycle path band.
class TrelEntityCyclePath final : public TrelEntityKind<TrelEntityCyclePath> {
public:
    VORM_DECLARE_CLASS_TYPE("trel::TrelEntityCyclePath")
    using TrelEntityKind::TrelEntityKind;
};
/// A side walk band.
class TrelEntitySideWalk final : public TrelEntityKind<TrelEntitySideWalk> {
public:
    VORM_DECLARE_CLASS_TYPE("trel::TrelEntitySideWalk")
    using TrelEntityKind::TrelEntityKind;
};
/// A soil shoulder band.
class TrelEntitySoilShoulder final : public TrelEntityKind<TrelEntitySoilShoulder> {
public:
    VORM_DECLARE_CLASS_TYPE("trel::TrelEntitySoilShoulder")
    using TrelEntityKind::TrelEntityKind;
};
/// A separator band.
class TrelEntitySeparator final : public TrelEntityKind<TrelEntitySeparator> {
public:
    VORM_DECLARE_CLASS_TYPE("trel::TrelEntitySeparator")
    using TrelEntityKind::TrelEntityKind;
};
/// A vertical curb (CRBVerCurbObj).
class TrelEntityVerCurb final : public TrelEntityKind<TrelEntityVerCurb> {
public:
    VORM_DECLARE_CLASS_TYPE("trel::TrelEntityVerCurb")
    using TrelEntityKind::TrelEntityKind;
};
/// A flush curb (CRBFlushCurbObj).
class TrelEntityFlushCurb final : public TrelEntityKind<TrelEntityFlushCurb> {
public:
    VORM_DECLARE_CLASS_TYPE("trel::TrelEntityFlushCurb")
    using TrelEntityKind::TrelEntityKind;
};
/// An axis (the database object is the AxisDbObject).
class AxisEntity final : public TrelEntityKind<AxisEntity> {
public:
    VORM_DECLARE_CLASS_TYPE("trel::AxisEntity")
    using TrelEntityKind::TrelEntityKind;
};

/// Other road-model features shown in the document (intersections, interchange parts, grip points,
/// axis points): a name and the GUID of the object they belong to (a band, an axis, or null).
class TrelFeatureEntity final : public TrelEntityKind<TrelFeatureEntity> {
public:
    VORM_DECLARE_CLASS_TYPE("trel::TrelFeatureEntity")
    TrelFeatureEntity(const GUID& ownerId, QString name) : TrelEntityKind(ownerId), m_name(std::move(name)) {}
    const QString& Name() const { return m_name; }

private:
    QString m_name;
};

}  // namespace trel
