#pragma once
// The sample model with what the road-selection tests need: elements and road-model objects by
// name, clicks on an element through the real pick, and the route list answered with real events.
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "Action/InteractiveForm.h"
#include "DialogDriver.h"
#include "SampleFixture.h"
#include "vorm/Guid.h"

namespace road_test {

class RoadSelectionFixture : public picking_test::SampleFixture {
protected:
    /// The element with this name; fails the test when there is none.
    vorm::ElementId Element(const QString& name) const;
    /// The same among the elements of one category (an axis and its road may share a name).
    vorm::ElementId Element(const QString& name, const vorm::UniIdentity& category) const;
    vorm::ElementId AxisElement(const QString& name) const;
    vorm::ElementId RoadElement(const QString& name) const;
    /// The road or axis with this name in the database; the null GUID for "".
    GUID RoadId(const QString& name) const;
    GUID AxisId(const QString& name) const;
    /// The road's or axis's name, "" for the null GUID, "?" for one the database does not know.
    std::string RoadName(const GUID& id) const;
    std::string AxisName(const GUID& id) const;

    /// Clicks element `id` through the real pick of a road-or-axis selection.
    void ClickElement(const vorm::ElementId& id);
    /// A point where that pick returns `id`.
    vorm::Vector3d PointOn(const vorm::ElementId& id) const;
    /// The point of the named axis at `stake`, checked to be one where that pick returns the axis.
    vorm::Vector3d AxisPointAt(const QString& axis, double stake) const;

    /// How the last root action ended; Unfinished while none has.
    vorm::ActionFinishStatus LastEnd() const {
        return rootEnds.empty() ? vorm::ActionFinishStatus::Unfinished : rootEnds.back().status;
    }

    /// The input form shown beside the cursor, or null when none is shown.
    InteractiveForm* VisibleForm() const;

    /// Answers the next dialog with `steps`, run with real events once it opens; records its
    /// title and items in `dialogTitle` and `dialogItems`.
    void AnswerList(std::function<void(QWidget*)> steps);
    QString dialogTitle;
    QStringList dialogItems;
    int dialogsOpened = 0;

    /// Element names of the sample.
    static QString Band(const char* road, int segment, const char* side, const char* kind) {
        return QStringLiteral("%1 segment %2 %3 %4").arg(QLatin1String(road)).arg(segment).arg(QLatin1String(side),
                                                                                         QLatin1String(kind));
    }
};

}  // namespace road_test
