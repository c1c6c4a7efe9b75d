<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>HelpWindow</name>
    <message>
        <source>&lt;h2&gt;Инструкция не найдена&lt;/h2&gt;&lt;p&gt;Инструкция по работе устанавливается вместе с программой. Программа искала её здесь:&lt;/p&gt;&lt;ul&gt;%1&lt;/ul&gt;&lt;p&gt;Установите программу заново из её пакета (&lt;code&gt;sudo apt install ./zr57_*.deb&lt;/code&gt;) или откройте файл &lt;code&gt;%2&lt;/code&gt; из исходных текстов программы.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Manual not found&lt;/h2&gt;&lt;p&gt;The user&apos;s manual is installed with the program. The program looked for it here:&lt;/p&gt;&lt;ul&gt;%1&lt;/ul&gt;&lt;p&gt;Install the program again from its package (&lt;code&gt;sudo apt install ./zr57_*.deb&lt;/code&gt;) or open the file &lt;code&gt;%2&lt;/code&gt; of the program&apos;s sources.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Инструкция по работе</source>
        <translation>User&apos;s manual</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Предыдущая страница</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Вперёд</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Следующая страница</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Содержание</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>В начало инструкции</source>
        <translation>To the start of the manual</translation>
    </message>
    <message>
        <source>Найти в инструкции</source>
        <translation>Find in the manual</translation>
    </message>
</context>
<context>
    <name>MaskEdit</name>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Выделить все</source>
        <translation>Select all</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Настройка состояния индикатора после включения питания</source>
        <translation>Display pattern after power-on</translation>
    </message>
    <message>
        <source>Настройка состояния индикатора при ожидании данных с интерф. связи после вкл. питания</source>
        <translation>Display pattern while waiting for data from the interfaces after power-on</translation>
    </message>
    <message>
        <source>Настройка состояния индикатора при длительном отсутствии данных с интерф. связи</source>
        <translation>Display pattern when data from the interfaces stay away for long</translation>
    </message>
    <message>
        <source>Настройка состояния индикатора при останове в режиме измерения частоты</source>
        <translation>Display pattern on a stop in frequency measurement</translation>
    </message>
    <message>
        <source>Вид индикатора</source>
        <translation>Display pattern</translation>
    </message>
    <message>
        <source>Настройка</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>Цифровой код состояния индикатора</source>
        <translation>Pattern code (hexadecimal)</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>about_box</name>
    <message>
        <source>&lt;h3&gt;Настройка модуля ЖР57&lt;/h3&gt;&lt;p&gt;zr57, версия %1&lt;/p&gt;&lt;p&gt;Программа настройки модуля индикации ЖР57, подключённого к компьютеру через адаптер UX40. Она готовит настройки модуля и хранит их в файлах &lt;i&gt;.z57&lt;/i&gt;, читает настройки из модуля и записывает их в модуль, сбрасывает модуль и сохраняет настройки в его энергонезависимой памяти, настраивает изображения на индикаторе и показывает частоту, которую измеряет модуль.&lt;/p&gt;&lt;p&gt;Qt %2&lt;/p&gt;&lt;p&gt;Распространяется на условиях лицензии MIT.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;ZR57 Module Setup&lt;/h3&gt;&lt;p&gt;zr57, version %1&lt;/p&gt;&lt;p&gt;The setup program of the ZR57 display module, connected to the computer through the UX40 adapter. It prepares the module&apos;s settings and keeps them in &lt;i&gt;.z57&lt;/i&gt; files, reads the settings from the module and writes them into the module, resets the module and makes it store its settings in non-volatile memory, composes the patterns of the display, and shows the frequency that the module measures.&lt;/p&gt;&lt;p&gt;Qt %2&lt;/p&gt;&lt;p&gt;Distributed under the terms of the MIT License.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>app</name>
    <message>
        <source>у --lang нет языка (ru или en)</source>
        <translation>--lang needs a language (ru or en)</translation>
    </message>
    <message>
        <source>язык %1 неизвестен (ru или en)</source>
        <translation>unknown language %1 (ru or en)</translation>
    </message>
</context>
<context>
    <name>file_dialog</name>
    <message>
        <source>%1 КБ</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>Диск</source>
        <translation>Drive</translation>
    </message>
    <message>
        <source>Папка</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Текстовый документ</source>
        <translation>Text Document</translation>
    </message>
</context>
<context>
    <name>lang</name>
    <message>
        <source>%1=%2: у программы нет такого языка (есть ru и en); переменная не учтена</source>
        <translation>%1=%2: the program has no such language (it has ru and en); the variable is ignored</translation>
    </message>
</context>
<context>
    <name>language_menu</name>
    <message>
        <source>Язык / Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Меняется при следующем запуске программы</source>
        <translation>Takes effect at the program&apos;s next start</translation>
    </message>
</context>
<context>
    <name>message_box</name>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
</context>
</TS>
