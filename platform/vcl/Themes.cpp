/*
 * Keeps the program's registered window styles and the active style name in one registry built on
 * first use, and applies a style to the whole Qt application. TrySetStyle is the only path that
 * changes the look: it first records the system's own style and palette, once, then either
 * restores them for the system name or switches to Fusion with a palette that MakePalette derives
 * from the style's colours, plus the style's sheet. RegisterStyle, Find and StyleNames share the
 * registry's list, with the system name always listed first and never stored in it.
 */
#include "vcl/Themes.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <memory>

#include "vcl/Classes.h"

const std::string TStyleManager::SystemStyleName = "System";

namespace {

// systemStyle and systemPalette are only meaningful once systemKnown is true.
struct Registry {
    std::vector<TStyleDefinition> styles;
    std::string active = TStyleManager::SystemStyleName;
    bool systemKnown = false;
    QString systemStyle;
    QPalette systemPalette;
};

Registry& State() {
    static Registry registry;
    return registry;
}

// Linear blend per channel: t = 0 gives a, t = 1 gives b, so black and white at 0.5 give a mid
// grey of 0.5, 0.5, 0.5. Alpha is not blended and comes out opaque.
QColor Mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - t) + b.redF() * t),
                            static_cast<float>(a.greenF() * (1 - t) + b.greenF() * t),
                            static_cast<float>(a.blueF() * (1 - t) + b.blueF() * t));
}

QPalette MakePalette(const TStyleColors& colors) {
    const QColor window = ToQColor(colors.Window);
    const QColor windowText = ToQColor(colors.WindowText);
    const QColor base = ToQColor(colors.Base);
    const QColor text = ToQColor(colors.Text);
    const QColor button = ToQColor(colors.Button);
    const QColor buttonText = ToQColor(colors.ButtonText);
    const QColor highlight = ToQColor(colors.Highlight);
    // Picks the bevel and bright-text shades below: a window lightness under 0.5 counts as a dark
    // style.
    const bool dark = window.lightnessF() < 0.5;

    QPalette p;
    // Every group gets the same colours first; the Disabled group is then partly overwritten after
    // the loop.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, windowText);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, Mix(base, text, 0.06));
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, button);
        p.setColor(group, QPalette::ButtonText, buttonText);
        p.setColor(group, QPalette::BrightText, dark ? QColor(255, 120, 120) : QColor(200, 0, 0));
        p.setColor(group, QPalette::Highlight, highlight);
        p.setColor(group, QPalette::HighlightedText, ToQColor(colors.HighlightedText));
        p.setColor(group, QPalette::ToolTipBase, ToQColor(colors.ToolTipBase));
        p.setColor(group, QPalette::ToolTipText, ToQColor(colors.ToolTipText));
        p.setColor(group, QPalette::Link, highlight);
        p.setColor(group, QPalette::LinkVisited, Mix(highlight, windowText, 0.35));
        p.setColor(group, QPalette::PlaceholderText, Mix(text, base, 0.45));
        // Bevel shades around the button colour, as Qt's own palettes make them.
        p.setColor(group, QPalette::Light, dark ? button.lighter(160) : button.lighter(150));
        p.setColor(group, QPalette::Midlight, dark ? button.lighter(130) : button.lighter(125));
        p.setColor(group, QPalette::Mid, dark ? button.lighter(115) : button.darker(130));
        p.setColor(group, QPalette::Dark, dark ? button.darker(160) : button.darker(180));
        p.setColor(group, QPalette::Shadow, dark ? QColor(0, 0, 0) : button.darker(300));
    }
    // Disabled text sits halfway to its background: still readable, clearly
    // not available.
    p.setColor(QPalette::Disabled, QPalette::WindowText, Mix(windowText, window, 0.5));
    p.setColor(QPalette::Disabled, QPalette::Text, Mix(text, base, 0.5));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Mix(buttonText, button, 0.5));
    p.setColor(QPalette::Disabled, QPalette::Highlight, Mix(highlight, window, 0.5));
    p.setColor(QPalette::Disabled, QPalette::Button, Mix(button, window, 0.3));
    p.setColor(QPalette::Disabled, QPalette::Base, Mix(base, window, 0.5));
    return p;
}

// Records the look the program started with, so choosing the system style later can bring it back.
// It does nothing without a QApplication and records only once, so a style applied in between is
// never mistaken for the system's.
void RememberSystemLook() {
    Registry& state = State();
    if (state.systemKnown || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    state.systemKnown = true;
    state.systemStyle = QApplication::style()->name();
    state.systemPalette = QApplication::palette();
}

}  // namespace

void TStyleManager::RegisterStyle(const TStyleDefinition& style) {
    // The reserved system name and names already registered are matched with SameText, and the
    // first registration wins.
    if (SameText(style.Name, SystemStyleName) || Find(style.Name) != nullptr) {
        return;
    }
    State().styles.push_back(style);
}

std::vector<std::string> TStyleManager::StyleNames() {
    std::vector<std::string> names{SystemStyleName};
    for (const TStyleDefinition& style : State().styles) {
        names.push_back(style.Name);
    }
    return names;
}

// The pointer points into the registry's vector, so a later RegisterStyle that grows the list can
// move the definition it refers to.
const TStyleDefinition* TStyleManager::Find(const std::string& name) {
    for (const TStyleDefinition& style : State().styles) {
        if (SameText(style.Name, name)) {
            return &style;
        }
    }
    return nullptr;
}

const std::string& TStyleManager::ActiveStyleName() {
    return State().active;
}

bool TStyleManager::TrySetStyle(const std::string& name) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    // Must come before any setStyle or setPalette below, or the recorded system look would be the
    // registered style's.
    RememberSystemLook();
    Registry& state = State();
    if (SameText(name, SystemStyleName)) {
        QApplication::setStyle(QStyleFactory::create(state.systemStyle));
        QApplication::setPalette(state.systemPalette);
        QToolTip::setPalette(state.systemPalette);
        // Clears any sheet left by a registered style, which would otherwise keep colouring
        // widgets.
        qApp->setStyleSheet(QString());
        state.active = SystemStyleName;
        return true;
    }
    const TStyleDefinition* style = Find(name);
    if (style == nullptr) {
        return false;
    }
    // Fusion draws everything from the palette, so one set of colours makes
    // a whole, consistent look.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette palette = MakePalette(style->Colors);
    QApplication::setPalette(palette);
    QToolTip::setPalette(palette);
    qApp->setStyleSheet(QString::fromStdString(style->StyleSheet));
    // Stores the registered spelling of the name, not the one asked for, so ActiveStyleName
    // matches an entry of StyleNames.
    state.active = style->Name;
    return true;
}
