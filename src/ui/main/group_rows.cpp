/*
 * Stacks label-and-control rows and separators in a vertical layout that is installed on the group
 * box, so the reference to it is good only while the box lives.
 */
#include "ui/main/group_rows.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

GroupRows::GroupRows(QGroupBox *box) : rows_(*new QVBoxLayout(box))
{
    rows_.setSpacing(5);
}

void GroupRows::row(QLabel *label, QWidget *control, QWidget *last)
{
    auto *columns = new QHBoxLayout;
    columns->setSpacing(8);
    // The stretch of 1 gives the label the spare width, which pushes the controls right.
    columns->addWidget(label, 1);
    columns->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
    if (last)
        columns->addWidget(last, 0, Qt::AlignRight | Qt::AlignVCenter);
    rows_.addLayout(columns);
}

void GroupRows::line(QFrame *separator)
{
    rows_.addWidget(separator);
}
