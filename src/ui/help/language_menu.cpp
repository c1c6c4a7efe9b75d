/*
 * Builds the language submenu from one table, language_items, and stores what the user picks.
 * add_language_menu makes a checkable action for each row and binds it to choose, which keeps the
 * language and shows a notice if it differs from the one in use.
 */
#include "ui/help/language_menu.h"

#include "base/language.h"
#include "ui/platform/menu_item.h"
#include "ui/platform/message_box.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

namespace {

using lang::Language;

struct Language_item {
    Language language;
    // Has to stay within Latin-1, as it is read with QLatin1String; the other texts are read as
    // UTF-8.
    const char *name;    // the item's object name
    const char *caption; // the language's own name for itself
    const char *notice;  // said in that language once it is chosen
    const char *caption_of_notice;
};

const Language_item language_items[] = {
    {Language::Russian, "Menu_language_ru", "Русский",
     "Программа будет говорить по-русски со следующего запуска.", "Сообщение"},
    {Language::English, "Menu_language_en", "English", "The program will speak English from its next start.",
     "Message"},
};

void choose(const Language_item &item)
{
    // Kept before the comparison, so going back to the language in use also replaces an earlier
    // choice, without a notice.
    lang::keep_language(item.language);
    if (item.language != lang::language_in_use())
        Message_box(QString::fromUtf8(item.notice), QString::fromUtf8(item.caption_of_notice));
}

} // namespace

void add_language_menu(QMenu *help)
{
    help->addSeparator()->setObjectName(QStringLiteral("Menu_language_line"));
    QMenu *menu = help->addMenu(QCoreApplication::translate("language_menu", "Язык / Language"));
    menu->setObjectName(QStringLiteral("Menu_language"));
    menu->menuAction()->setObjectName(QStringLiteral("Menu_language"));
    menu->setToolTipsVisible(true);
    // Exclusive by default: checking one language unchecks the other.
    auto *group = new QActionGroup(menu);
    for (const Language_item &item : language_items) {
        QAction *action = menu->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QLatin1String(item.name));
        action->setCheckable(true);
        action->setChecked(item.language == lang::language_in_use());
        action->setActionGroup(group);
        const QString tip = QCoreApplication::translate("language_menu", "Меняется при следующем запуске программы");
        action->setToolTip(tip);
        action->setStatusTip(tip);
        // The captured reference outlives the loop because the rows of language_items last as long
        // as the program.
        bind_menu_item(action, menu, [&item] { choose(item); });
    }
}
