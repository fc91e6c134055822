#pragma once
// What one road or axis makes while the model is built (on any thread), the checks of what the
// file asks of it, and how the built pieces are handed on in file order.
#include <QString>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "RoadFileReader.h"
#include "trel/AxisDbObject.h"
#include "trel/RoadObjects.h"
#include "vorm/Document.h"

namespace trel::file {

/// What one road makes that its grips look up later.
struct RoadRecord {
    QString name;
    std::shared_ptr<AxisDbObject> axis;
    std::vector<const CRBRoadSegmentObj*> segments;  // in the database's pool of the road
    std::vector<const RBDbObject*> bands;  // per segment its left bands, then its right ones
};

/// An object of a road and where the file has it, for naming it when its GUID is another's.
struct PlacedObject {
    RBDbObject* object = nullptr;  // in its road's pool
    int segment = -1;  // -1: the road itself
    int band = -1;     // -1: the segment itself
    bool left = false;
};

/// What one road makes, built apart from the others and added in file order.
struct RoadPiece {
    bool built = false;
    QString error;
    size_t points = 0;
    RoadRecord record;
    std::shared_ptr<RBObjectPool> pool;  // the road's database objects, made together
    std::vector<PlacedObject> objects;  // in the order the database takes them
    std::vector<vorm::OwnerPtr<vorm::IElement>> elements;
    std::vector<GUID> bandIds;  // one side's band GUIDs while the road is made, one buffer for all sides
};

// How far a file's stake may lie off its axis's ends and still be taken as the end.
constexpr double kFileStakeTolerance = 1e-6;

struct AxisPiece {
    size_t points = 0;
    std::vector<vorm::OwnerPtr<vorm::IElement>> elements;
};

// File stakes are the axis's own stakes (stations before equations); they must lie on the axis.
// The path is `path` and `key` joined, made only for the message.
inline bool ToStake(const AxisDbObject& axis, double station, const QString& path, const char* key, double& stake, QString& what,
                    QString& where) {
    const double start = axis.StartStake(), end = axis.StartStake() + axis.AxisLength();
    if (station < start - kFileStakeTolerance || station > end + kFileStakeTolerance) {
        where = path + QLatin1String(key);
        what = QStringLiteral("stake %1 lies outside the axis \"%2\" (%3 to %4)").arg(station).arg(axis.Name()).arg(start).arg(end);
        return false;
    }
    stake = std::clamp(station, start, end);
    return true;
}

inline size_t ObjectCount(const RoadSpec& road) {
    size_t n = 1 + road.segments.size();
    for (const SegmentSpec& s : road.segments) n += s.left.size() + s.right.size();
    return n;
}

/// What a road's database objects take, so that its pool is one block (they are all aligned
/// like a pointer, each right after the one before).
inline size_t PoolBytes(const RoadSpec& road) {
    static_assert(alignof(CRBZonalSubassemblyObj) <= alignof(void*) && alignof(CRBVerCurbObj) <= alignof(void*) &&
                  alignof(CRBFlushCurbObj) <= alignof(void*) && alignof(CRBRoadSegmentObj) <= alignof(void*) &&
                  alignof(CRBRoadObj) <= alignof(void*));
    auto aligned = [](size_t size) { return (size + alignof(void*) - 1) / alignof(void*) * alignof(void*); };
    const size_t curb = aligned(std::max(sizeof(CRBVerCurbObj), sizeof(CRBFlushCurbObj)));
    const size_t band = aligned(sizeof(CRBZonalSubassemblyObj));
    size_t bytes = aligned(sizeof(CRBRoadObj)) + road.segments.size() * aligned(sizeof(CRBRoadSegmentObj));
    for (const SegmentSpec& s : road.segments)
        for (const auto* side : {&s.left, &s.right})
            for (const BandLayout& b : *side)
                bytes += b.kind == BandKind::VerCurb || b.kind == BandKind::FlushCurb ? curb : band;
    return bytes;
}

/// Pieces made on any thread in any order, taken in index order as soon as the ones before are
/// made, by takers that need no thread of their own: a thread that has made a piece takes a
/// taker's turn if no other thread has it, and takes as far as the pieces are made.
class InOrder {
public:
    enum State : int { Pending, Made, Skipped };

    explicit InOrder(size_t n) : m_size(n), m_state(new std::atomic<int>[n]) {
        for (size_t i = 0; i < n; ++i) m_state[i].store(Pending, std::memory_order_relaxed);
    }
    size_t Size() const { return m_size; }
    /// What was done with piece i; a taker sees everything done to it before.
    void Set(size_t i, State state) { m_state[i].store(state, std::memory_order_release); }
    State Get(size_t i) const { return static_cast<State>(m_state[i].load(std::memory_order_acquire)); }

    /// One taker: its turn and the next piece it takes.
    class Taker {
    public:
        /// Calls `take(i)` from the next piece on while it returns true (false: not taken, stop
        /// for now). With `wait` the turn is waited for (at the end, when nothing is pending);
        /// otherwise nothing is taken when another thread has it.
        template <class Take>
        void TakeFrom(const InOrder& order, bool wait, Take&& take) {
            std::unique_lock<std::mutex> lock(m_turn, std::defer_lock);
            if (wait)
                lock.lock();
            else if (!lock.try_lock())
                return;
            while (m_next < order.Size() && take(m_next)) ++m_next;
        }

    private:
        std::mutex m_turn;
        size_t m_next = 0;  // under the turn
    };

private:
    size_t m_size;
    std::unique_ptr<std::atomic<int>[]> m_state;
};

}  // namespace trel::file
