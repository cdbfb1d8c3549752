#include "pages/families_form.h"

#include "core/frame/gpsconfform.h"
#include "core/frame/gpsconfform_ui.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QGridLayout>

namespace {

// The tachograph page shows 14 values of the tachograph message, each in one
// row of GridPanel1 under its headings: a caption label, the current value and
// the last value the terminal saved. The three labels of row r (1..14) are
// Label(481 + 3(r-1)), Label(482 + 3(r-1)) and Label(483 + 3(r-1)); the
// captions get their texts from the caption sets, the values from the check.
constexpr int kTachoRows = 14;
constexpr int kTachoFirstLabel = 481;

void BuildTachographRows(TGpsConfForm& form)
{
    // The pages are not yet in the window when families are made: reach the
    // panel through its member rather than by a search from the window.
    TPanel* panel = form.GridPanel1;
    auto* grid = panel ? qobject_cast<QGridLayout*>(panel->layout()) : nullptr;
    if (!grid)
        return;
    for (int r = 1; r <= kTachoRows; ++r) {
        const int first = kTachoFirstLabel + 3 * (r - 1);
        for (int c = 0; c < 3; ++c) {
            auto* l = new TLabel(panel);
            l->setObjectName(QStringLiteral("Label%1").arg(first + c));
            l->setWordWrap(true);
            if (c > 0)
                l->SetCaption(QStringLiteral("-"));
            grid->addWidget(l, r, c);
        }
    }
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 3);
}

}  // namespace

void BuildDiagnosticFamilies(TGpsConfForm& form)
{
    BuildTachographRows(form);
    // The J1939 parameter names are long; start-up doubles the name column.
    for (TStringGrid* g : {form.CAN_PARAMS, form.NEW_CAN_PARAMS})
        g->SetDefaultColWidth(120);
}
