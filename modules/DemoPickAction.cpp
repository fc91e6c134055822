/*
 * Runs a pick supplied by a factory as a child action and reports the result as text values.
 * InitAction lends the child the members that receive the picked nodes, the point and the cancel
 * flag. OnChildActionFinished turns them into m_values, which GetActionOutput hands out.
 */
#include "DemoPickAction.h"

#include <QString>

#include "vorm/Document.h"
#include "vorm/Ui.h"

namespace demo {

DemoPickAction::DemoPickAction(bool multiple, std::wstring prompt, PickFactory factory)
    : m_bMultiple(multiple), m_prompt(std::move(prompt)), m_factory(std::move(factory)) {}

void DemoPickAction::InitAction(vorm::IUiView*) {
    vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> record(
        new PickNodeReferenceByCategoryExchangeData(!m_bMultiple, &m_picked, &m_bCancelled, &m_point));
    // The pick reads the option while it starts, so a local is enough.
    vorm::PickNodeReferenceOption option;
    option.SetMouseTooltipMessage(m_prompt);
    // The record now belongs to the child but points into this action, so the members it fills
    // must outlive the pick.
    StartChildAction(m_factory(std::move(record), option));
}

void DemoPickAction::OnChildActionFinished(vorm::IUiView*, const vorm::ActionOutput& output) {
    vorm::IDocument* document = GetCurrentDocument();
    QStringList elements;
    for (const auto& node : m_picked) {
        if (!node) continue;
        QString text = QString::number(node->GetElementId().AsInt64());
        // Builds one entry per node: id 1234 with a path starting at 7 and a category named Axis
        // gives "1234/7:Axis". A part that is not available is left out.
        if (!node->GetPath().empty()) text += QStringLiteral("/%1").arg(node->GetPath().front());
        const vorm::IElement* element = document ? document->GetElement(node->GetElementId()) : nullptr;
        if (element && element->GetBasicInformation())
            text += QStringLiteral(":") + QString::fromStdWString(element->GetBasicInformation()->GetCategoryUid().GetName());
        elements << text;
    }
    m_values[L"cancelled"] = m_bCancelled ? L"true" : L"false";
    m_values[L"count"] = std::to_wstring(m_picked.size());
    m_values[L"picked"] = elements.join(QStringLiteral(", ")).toStdWString();
    // A pick ended with nothing picked has no point to report.
    if (!m_picked.empty())
        m_values[L"point"] = QStringLiteral("%1,%2").arg(m_point.X(), 0, 'f', 3).arg(m_point.Y(), 0, 'f', 3).toStdWString();
    // Any ending other than Cancelled is passed on as Successful; the pick's own cancel flag is
    // reported separately in "cancelled".
    MarkFinishStatus(output.FinishStatus == vorm::ActionFinishStatus::Cancelled ? vorm::ActionFinishStatus::Cancelled
                                                                               : vorm::ActionFinishStatus::Successful);
}

void DemoPickAction::GetActionOutput(vorm::ActionOutput& output) const {
    TrelActionBase::GetActionOutput(output);
    // The assignment replaces the whole map, so it comes after the base call and the output
    // carries exactly the pick's values.
    output.Values = m_values;
}

}  // namespace demo
