/*
 * Shows one line about an update, either that it is ready or why the last one failed, beside a
 * button that stands in for the window's restart command. The manifest and the problem are stored
 * separately, and `refresh` chooses between them, with the problem coming first. Each setter and a
 * change of the automatic install preference lead to `refresh`, which sets text, tooltip and
 * button together.
 */
#include "UpdateBanner.h"

#include "AppIcons.h"
#include "ElidedLabel.h"
#include "model/AppModel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

UpdateBanner::UpdateBanner(AppModel &model, QAction *restartNow, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 8, 20, 8);
    layout->setSpacing(10);
    setAccessibleName(tr("Update ready"));
    auto *symbol = new QLabel(this);
    symbol->setPixmap(AppIcons::update().pixmap(16, 16));
    layout->addWidget(symbol);
    m_message = new ElidedLabel(Qt::ElideRight, this);
    layout->addWidget(m_message, 1);
    // A push button, not a tool button, so it looks like the other banners' buttons; whether
    // it can run is the command's to say.
    m_restart = new QPushButton(restartNow->text(), this);
    m_restart->setToolTip(restartNow->toolTip());
    m_restart->setEnabled(restartNow->isEnabled());
    layout->addWidget(m_restart);

    // The click triggers the action itself, so button and command take the same path. The enabled
    // state follows the action from here on, but its text and tooltip were copied once above and
    // do not.
    connect(m_restart, &QPushButton::clicked, restartNow, &QAction::trigger);
    connect(restartNow, &QAction::enabledChanged, m_restart, &QPushButton::setEnabled);
    connect(&model.preferences(), &Preferences::installUpdatesAutomaticallyChanged, this, &UpdateBanner::refresh);
    refresh();
}

QString UpdateBanner::message(const UpdateManifest &manifest, bool installAutomatically)
{
    return installAutomatically ? tr("Pelorin %1 is ready and will install when you quit.").arg(manifest.version)
                                : tr("Pelorin %1 is ready to install.").arg(manifest.version);
}

void UpdateBanner::setManifest(const UpdateManifest &manifest)
{
    // While a problem is set the new manifest is kept but not seen; it appears once the problem is
    // cleared.
    m_manifest = manifest;
    refresh();
}

void UpdateBanner::setProblem(const QString &problem)
{
    m_problem = problem;
    refresh();
}

void UpdateBanner::refresh()
{
    // Set in both cases, so that the button comes back when the problem is emptied.
    m_restart->setVisible(m_problem.isEmpty());
    if (!m_problem.isEmpty()) {
        m_message->setFullText(m_problem);
        m_message->setToolTip(m_problem);
        return;
    }
    m_message->setFullText(message(m_manifest, m_model.preferences().installUpdatesAutomatically()));
    // Set even without notes: the empty text clears the tooltip a problem may have left behind.
    m_message->setToolTip(m_manifest.notes.value_or(QString()));
}

void UpdateBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A factor of 104 makes the window colour about 4 percent darker, so the strip follows light
    // and dark palettes.
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(104));
}
