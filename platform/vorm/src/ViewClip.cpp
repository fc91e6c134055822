#include "ViewClip.h"

namespace vorm {
namespace {

// Where a point outside the box lies about it, counted round it: 0 right, 1 above right, 2 above,
// ... 7 below right. Any edge that misses the box lies wholly on one side of it, so it moves at
// most two places and which way is plain.
int Place(const Box2d& b, const Vector3d& p) {
    static const int kPlaces[3][3] = {{5, 6, 7}, {4, -1, 0}, {3, 2, 1}};  // [row][column], rows upward
    const int col = p.X() < b.minX ? 0 : p.X() > b.maxX ? 2 : 1;
    const int row = p.Y() < b.minY ? 0 : p.Y() > b.maxY ? 2 : 1;
    return kPlaces[row][col];
}

int Step(int from, int to) { return ((to - from) % 8 + 12) % 8 - 4; }

// A point `pad` outside the box in the given place: two in neighbouring places share the side of
// the box they lie beyond, so the line between them misses it.
Vector3d Waypoint(const Box2d& b, double pad, int place) {
    static const int kCol[8] = {2, 2, 1, 0, 0, 0, 1, 2};
    static const int kRow[8] = {1, 2, 2, 2, 1, 0, 0, 0};
    const double xs[3] = {b.minX - pad, (b.minX + b.maxX) / 2, b.maxX + pad};
    const double ys[3] = {b.minY - pad, (b.minY + b.maxY) / 2, b.maxY + pad};
    return Vector3d(xs[kCol[place]], ys[kRow[place]], 0);
}

// From the place of one point to that of another, `turn` places round the box.
void GoRound(const Box2d& b, double pad, int from, int turn, std::vector<Vector3d>& out) {
    const int dir = turn > 0 ? 1 : -1;
    for (int k = 1; k <= turn * dir; ++k) out.push_back(Waypoint(b, pad, ((from + k * dir) % 8 + 8) % 8));
}

}  // namespace

bool ViewClip::CutRing(const std::vector<Vector3d>& ring, const Box2d& box, double pad, std::vector<Vector3d>& fill,
                       std::vector<Run>& runs) {
    fill.clear();
    runs.clear();
    const size_t n = ring.size();
    if (n < 2) return false;
    auto meets = [&](size_t i) { return Meets(box, ring[i], ring[(i + 1) % n]); };
    // Start where a kept run starts, so each run outside is met whole.
    size_t start = n;
    for (size_t i = 0; i < n; ++i)
        if (meets(i) && !meets((i + n - 1) % n)) { start = i; break; }
    if (start == n) {
        if (meets(0)) return false;  // every edge meets the box
        // Nothing meets it: the ring fills all of the box or none, by how often it goes round.
        int turn = 0;
        for (size_t i = 0; i < n; ++i) turn += Step(Place(box, ring[i]), Place(box, ring[(i + 1) % n]));
        if (turn == 0) return true;
        const int from = Place(box, ring[0]);
        fill.push_back(ring[0]);
        GoRound(box, pad, from, turn, fill);
        return true;
    }
    size_t i = start, done = 0;
    while (done < n) {
        // A kept run, its points as they are.
        const size_t first = i;
        size_t edges = 0;
        while (done < n && meets(i)) {
            fill.push_back(ring[i]);
            i = (i + 1) % n;
            ++edges;
            ++done;
        }
        runs.emplace_back(first, edges);
        // Its end, then the run outside it replaced by the way round the box it takes.
        fill.push_back(ring[i]);
        int turn = 0;
        const size_t out = i;
        while (done < n && !meets(i)) {
            turn += Step(Place(box, ring[i]), Place(box, ring[(i + 1) % n]));
            i = (i + 1) % n;
            ++done;
        }
        if (i != out) GoRound(box, pad, Place(box, ring[out]), turn, fill);
        // The next run starts at ring[i]: pushed with it, or the first point when back at the start.
    }
    return true;
}

}  // namespace vorm
