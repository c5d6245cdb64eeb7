// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KindsPanelView.h"

#include <algorithm>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int PanelWidth = 452;
constexpr int RowHeight = 62;
// The rows shown without scrolling at least, where the window leaves room.
constexpr int LeastRowsShown = 3;

// How long a shown hint stays up, as on the window's controls.
constexpr int HintHidePauseMs = 10000;

void setHint(QWidget* control, const QString& hint) {
    control->setToolTip(hint);
    control->setToolTipDuration(HintHidePauseMs);
}

QFont sized(QFont font, int pixels, bool bold = false) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

// One kind's row: its controls and the kind they serve.
struct KindsPanelView::RowWidgets {
    Slot kind;
    QFrame* frame = nullptr;
    QLabel* preview = nullptr;
    QLabel* title = nullptr;
    QLabel* state = nullptr;
    QCheckBox* search = nullptr;
    QLineEdit* radius = nullptr;
    QPushButton* remove = nullptr;
};

KindsPanelView::KindsPanelView(QWidget* parent) : Panel(parent) {
    setObjectName(QStringLiteral("kindsPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 8, 6, 10);
    outer->setSpacing(6);

    // The header: what the panel is, and its close button.
    auto* header = m_header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title = new QLabel(tr("Iconen"), this);
    m_title->setFont(sized(font(), 14, true));
    auto* subtitle = new QLabel(tr("Alle soorten die gezocht worden"), this);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(m_title);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("kindsClose"));
    m_close->setAutoRaise(true);
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setIconSize(QSize(12, 12));
    m_close->setFixedSize(22, 22);
    setHint(m_close, tr("Sluiten"));
    header->addWidget(m_close, 0, Qt::AlignTop);
    outer->addLayout(header);

    // The list: one row per kind, scrolling once they do not fit.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("kindsList"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_rowsHolder = new QWidget;
    m_rowsHolder->setBackgroundRole(QPalette::Base);
    m_rowsHolder->setAutoFillBackground(true);
    m_rowsLayout = new QVBoxLayout(m_rowsHolder);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(m_rowsHolder);
    outer->addWidget(m_scroll, 1);

    // The foot: the next kind, and why a radius was refused.
    auto* foot = m_foot = new QHBoxLayout;
    m_newIcon = new QPushButton(tr("Nieuw icoon"), this);
    m_newIcon->setObjectName(QStringLiteral("kindsNewIcon"));
    m_newIcon->setDefault(true);
    m_newIcon->setMinimumSize(120, 26);
    m_newIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setHint(m_newIcon,
            tr("Leer een nieuw icoon: klik hierna op een icoon op de kaart in het beeld"));
    foot->addWidget(m_newIcon, 0, Qt::AlignTop);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("kindsMessage"));
    m_message->setWordWrap(true);
    QPalette warning = m_message->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x10, 0x10));
    m_message->setPalette(warning);
    m_message->hide();
    foot->addWidget(m_message, 1);
    foot->addStretch(0);
    outer->addLayout(foot);

    connect(m_newIcon, &QPushButton::clicked, this, &KindsPanelView::newIconClicked);
    connect(m_close, &QToolButton::clicked, this, &KindsPanelView::closeClicked);
    resize(PanelWidth, 400);
}

KindsPanelView::~KindsPanelView() {
    for (auto& [number, row] : m_rows)
        delete row;
}

KindsPanelView::RowWidgets* KindsPanelView::makeRow(Slot kind) {
    auto* row = new RowWidgets;
    row->kind = kind;
    row->frame = new QFrame(m_rowsHolder);
    row->frame->setObjectName(QStringLiteral("kindRow%1").arg(kind.number()));
    row->frame->setFixedHeight(RowHeight);
    row->frame->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(row->frame);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(10);

    row->preview = new QLabel(row->frame);
    row->preview->setFixedSize(KindPreviewSize + 2, KindPreviewSize + 2);
    row->preview->setFrameStyle(QFrame::Box | QFrame::Plain);
    row->preview->setAlignment(Qt::AlignCenter);
    QPalette edge = row->preview->palette();
    edge.setColor(QPalette::WindowText, QColor(0xa8, 0xa8, 0xa8));
    row->preview->setPalette(edge);
    layout->addWidget(row->preview);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    auto* names = new QHBoxLayout;
    names->setSpacing(8);
    row->title = new QLabel(row->frame);
    row->title->setFont(sized(font(), 12, true));
    names->addWidget(row->title);
    row->state = new QLabel(row->frame);
    names->addWidget(row->state);
    names->addStretch(1);
    middle->addLayout(names);
    row->search = new QCheckBox(tr("Zoeken naar dit icoon"), row->frame);
    setHint(row->search, tr("Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen"));
    middle->addWidget(row->search);
    layout->addLayout(middle, 1);

    auto* radius = new QVBoxLayout;
    radius->setSpacing(2);
    auto* caption = new QLabel(tr("Straal"), row->frame);
    caption->setForegroundRole(QPalette::PlaceholderText);
    radius->addWidget(caption);
    row->radius = new QLineEdit(row->frame);
    row->radius->setFixedWidth(78);
    row->radius->setAlignment(Qt::AlignRight);
    setHint(row->radius, tr("De straal van de cirkels om dit icoon; 161 m is de regel. Typ een "
                            "afstand, bijvoorbeeld 161, 3,2 km of 2 mi."));
    caption->setBuddy(row->radius);
    radius->addWidget(row->radius);
    layout->addLayout(radius);

    row->remove = new QPushButton(tr("Wis icoon"), row->frame);
    row->remove->setMinimumWidth(80);
    setHint(row->remove, tr("Wis het icoon"));
    layout->addWidget(row->remove);

    connect(row->search, &QCheckBox::clicked, this,
            [this, kind](bool on) { emit searchToggled(kind, on); });
    connect(row->remove, &QPushButton::clicked, this, [this, kind] { emit removeClicked(kind); });
    QLineEdit* field = row->radius;
    connect(field, &QLineEdit::editingFinished, this, [this, kind, field] {
        if (!field->isModified())
            return;
        field->setModified(false);
        emit radiusEdited(kind, field->text());
    });
    return row;
}

void KindsPanelView::updateRow(RowWidgets& row, const KindsPanel::Row& shown, bool odd) {
    row.frame->setBackgroundRole(odd ? QPalette::AlternateBase : QPalette::Base);
    row.frame->setToolTip(shown.hint);
    row.preview->setPixmap(QPixmap::fromImage(shown.preview));
    row.title->setText(shown.title);
    row.state->setText(shown.state);
    // An unreadable kind's state in bold red, an empty slot's in grey.
    row.state->setStyleSheet(shown.unreadable ? QStringLiteral("color: #b01010; font-weight: bold;")
                                              : QStringLiteral("color: #808080;"));
    row.search->setChecked(shown.searched);
    if (!(row.radius->hasFocus() && row.radius->isModified()))
        row.radius->setText(shown.radius);
    row.remove->setEnabled(shown.removable);
}

void KindsPanelView::showRows(const QList<KindsPanel::Row>& rows) {
    std::map<int, RowWidgets*> kept;
    QList<Slot> order;
    for (const KindsPanel::Row& shown : rows) {
        const auto found = m_rows.find(shown.kind.number());
        RowWidgets* row = nullptr;
        if (found != m_rows.end()) {
            row = found->second;
            m_rows.erase(found);
        } else {
            row = makeRow(shown.kind);
        }
        kept[shown.kind.number()] = row;
        order.append(shown.kind);
        updateRow(*row, shown, order.size() % 2 == 0);
    }
    // A kind gone: its row may be the one whose button is being handled.
    for (auto& [number, row] : m_rows) {
        row->frame->hide();
        row->frame->deleteLater();
        delete row;
    }
    m_rows = kept;
    m_order = order;
    // In order, above the stretch at the end.
    for (int i = 0; i < m_order.size(); ++i) {
        QFrame* frame = m_rows[m_order[i].number()]->frame;
        m_rowsLayout->removeWidget(frame);
        m_rowsLayout->insertWidget(i, frame);
        frame->show();
    }
}

void KindsPanelView::showMessage(const QString& text) {
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

void KindsPanelView::fitInto(int top, int room) {
    const QMargins margins = layout()->contentsMargins();
    const int chrome = margins.top() + margins.bottom() + m_header->sizeHint().height() +
                       m_foot->sizeHint().height() + 2 * layout()->spacing() +
                       2 * m_scroll->frameWidth();
    const int wanted = chrome + std::max<int>(1, int(m_order.size())) * RowHeight + 2;
    const int least = chrome + LeastRowsShown * RowHeight + 2;
    setGeometry(x(), top, PanelWidth, std::max(std::min(wanted, room), std::min(least, wanted)));
}

QList<Slot> KindsPanelView::kindsShown() const {
    return m_order;
}

QWidget* KindsPanelView::rowOf(Slot kind) const {
    const auto found = m_rows.find(kind.number());
    return found != m_rows.end() ? found->second->frame : nullptr;
}

QCheckBox* KindsPanelView::searchBox(Slot kind) const {
    const auto found = m_rows.find(kind.number());
    return found != m_rows.end() ? found->second->search : nullptr;
}

QPushButton* KindsPanelView::removeButton(Slot kind) const {
    const auto found = m_rows.find(kind.number());
    return found != m_rows.end() ? found->second->remove : nullptr;
}

QLineEdit* KindsPanelView::radiusField(Slot kind) const {
    const auto found = m_rows.find(kind.number());
    return found != m_rows.end() ? found->second->radius : nullptr;
}

QLabel* KindsPanelView::stateLabel(Slot kind) const {
    const auto found = m_rows.find(kind.number());
    return found != m_rows.end() ? found->second->state : nullptr;
}
