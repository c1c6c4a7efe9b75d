/*
 * Builds the «О программе» box once per owner and brings the same box up on later calls.
 * show_about looks among the owner's children first and fills a new box from about_text and
 * licence_text only if none is found. The owner is the parent, so the box is destroyed with it.
 */
#include "ui/help/about_box.h"

#include "ui/platform/screen_fit.h"
#include "ui/platform/window_lifetime.h"

#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QtGlobal>

#include <zr57_version.h>

QString about_text()
{
    // Both markers are filled in one call, so a %2 inside the version would stay as it is. A
    // translation has to keep %1 and %2.
    return QCoreApplication::translate(
               "about_box",
               "<h3>Настройка модуля ЖР57</h3>"
               "<p>zr57, версия %1</p>"
               "<p>Программа настройки модуля индикации ЖР57, подключённого к компьютеру "
               "через адаптер UX40. Она готовит настройки модуля и хранит их в файлах "
               "<i>.z57</i>, читает настройки из модуля и записывает их в модуль, "
               "сбрасывает модуль и сохраняет настройки в его энергонезависимой памяти, "
               "настраивает изображения на индикаторе и показывает частоту, которую "
               "измеряет модуль.</p>"
               "<p>Qt %2</p>"
               "<p>Распространяется на условиях лицензии MIT.</p>")
        .arg(QStringLiteral(ZR57_VERSION), QString::fromLatin1(qVersion()));
}

QString licence_text()
{
    QFile file(QStringLiteral(":/zr57/LICENSE"));
    // Empty when the resource cannot be opened; QMessageBox then offers no details button.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void show_about(QWidget *owner, const QIcon &icon)
{
    // The name must be the one set below, or each call would make another box.
    auto *box = owner->findChild<QMessageBox *>(QStringLiteral("AboutBox"), Qt::FindDirectChildrenOnly);
    if (!box) {
        box = new QMessageBox(owner);
        box->setObjectName(QStringLiteral("AboutBox"));
        box->setWindowModality(Qt::NonModal);
        box->setWindowTitle(QCoreApplication::translate("about_box", "О программе"));
        box->setIconPixmap(icon.pixmap(64, 64));
        box->setTextFormat(Qt::RichText);
        box->setText(about_text());
        box->setDetailedText(licence_text());
        box->setStandardButtons(QMessageBox::Ok);
    }
    keep_enabled(*box);
    fit_to_screen(*box);
    bring_up(*box);
}
