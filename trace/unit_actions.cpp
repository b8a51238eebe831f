/*
 * Builds checkable actions that choose the unit, with a disabled line below them about the scale,
 * and hangs such actions on a widget as its right-click menu. A triggered action calls
 * UnitChoice::Choose, and the Changed signal that follows rewrites the scale line and may bring up
 * a warning. The connections hold `units` and `prompts` by reference, so both must live as long as
 * the connections can fire.
 */
#include "trace/unit_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QWidget>
#include <memory>
#include <string>

#include "trace/application_title.h"
#include "trace/unit_choice.h"
#include "ui/prompts.h"

namespace tarvik::trace {

namespace {

QString ScaleLine(const UnitChoice& units) {
    const MeasurementScale& shown = units.StoreScale();
    if (!shown.scale.KnowsG()) {
        return QStringLiteral("Only counts: %1")
            .arg(QString::fromStdString(shown.scale.WhyCountsOnly()));
    }
    // Kind() is a view with its own length, so data() and size() go together and no closing null
    // is relied on.
    return QStringLiteral("Shown reports: %1 scale")
        .arg(QString::fromUtf8(shown.scale.Kind().data(),
                               static_cast<qsizetype>(shown.scale.Kind().size())));
}

}  // namespace

QList<QAction*> MakeUnitActions(UnitChoice& units, ui::Prompts& prompts, QWidget* window) {
    QList<QAction*> actions;
    // A QActionGroup is exclusive by default: checking one unit unchecks the one before.
    auto* group = new QActionGroup(window);
    const struct {
        AccelerationUnit unit;
        const char* text;
        const char* name;
    } choices[] = {
        {AccelerationUnit::Counts, "Counts", "unitCounts"},
        {AccelerationUnit::G, "g", "unitG"},
        {AccelerationUnit::MetresPerSecondSquared, "m/s\u00B2", "unitMetresPerSecondSquared"},
    };
    for (const auto& choice : choices) {
        auto* action = new QAction(QString::fromUtf8(choice.text), window);
        action->setObjectName(QString::fromLatin1(choice.name));
        action->setCheckable(true);
        // setChecked emits toggled, not triggered, so setting the starting mark never calls
        // Choose.
        action->setChecked(choice.unit == units.Chosen());
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, &units,
                         [&units, unit = choice.unit] { units.Choose(unit); });
        actions << action;
    }
    auto* separator = new QAction(window);
    separator->setSeparator(true);
    auto* scaleLine = new QAction(ScaleLine(units), window);
    scaleLine->setObjectName(QStringLiteral("unitScale"));
    scaleLine->setEnabled(false);
    actions << separator << scaleLine;

    // Holds the error last told. It is shared so that the connected lambda, which outlives this
    // call, can change it through its const copy.
    auto toldError = std::make_shared<std::string>();
    QObject::connect(
        &units, &UnitChoice::Changed, window, [&units, &prompts, window, scaleLine, toldError] {
            scaleLine->setText(ScaleLine(units));
            const std::string& error = units.StoreScale().calibrationError;
            // With g chosen, error "A" is told once. A switch to m/s² emits Changed again, but "A"
            // equals the stored text and nothing is shown. A different error "B" would be told.
            if (units.Chosen() == AccelerationUnit::Counts || error.empty() ||
                error == *toldError) {
                return;
            }
            *toldError = error;
            prompts.ShowMessage(
                window,
                QStringLiteral("The calibration file cannot be used; nominal values are shown.\n%1")
                    .arg(QString::fromStdString(error)),
                QString::fromLatin1(kApplicationTitle), ui::MessageButtons::Ok,
                ui::MessageIcon::Warning);
        });
    return actions;
}

void OfferUnitActions(QWidget& target, const QList<QAction*>& actions) {
    target.addActions(actions);
    target.setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace tarvik::trace
