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
    <message>
        <source>ключу %1 нужно значение</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>неизвестный ключ %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>за один раз открывается один файл настроек (задано %1)</source>
        <translation>one settings file at a time (%1 given)</translation>
    </message>
    <message>
        <source>пустое имя файла</source>
        <translation>empty file name</translation>
    </message>
    <message>
        <source>Использование: zr57 [--lang ЯЗЫК] [ФАЙЛ]
               zr57 --help | --version

Программа настройки модуля индикации ЖР57 (ZR57) через адаптер UX40.
С ФАЙЛОМ она при запуске открывает этот файл настроек (.z57), как
«Файл → Открыть»; о повреждённом или нечитаемом файле говорит сообщение,
и окно остаётся пустым.

Ключи:
  -h, --help     эта справка
  --version      версия программы
  --lang ЯЗЫК    язык программы: ru (русский, по умолчанию) или en
                 (английский); то же, что ZR57_LANG, и прежде выбора в
                 меню «Помощь → Язык / Language»
  --             конец ключей (для ФАЙЛА, имя которого начинается с «-»)
Принимаются и стандартные ключи Qt (-platform, -style, ...).

Переменные окружения:
  ZR57_LANG                язык, как --lang
  ZR57_COM1 .. ZR57_COM4   устройство, которое открывают пункты «COM 1» ..
                           «COM 4»; без неё COM n — первое из
                           /dev/ttyUSB&lt;n-1&gt;, /dev/ttyACM&lt;n-1&gt;, какое есть,
                           иначе /dev/ttyS&lt;n-1&gt;

Руководство пользователя: F1 в программе (кратко: man zr57).
</source>
        <translation>Usage: zr57 [--lang LANG] [FILE]
       zr57 --help | --version

Configuration tool for the ZR57 display module and the UX40 serial
adapter. With FILE it opens that settings file (.z57) at start, as
"File → Open" does; a damaged or unreadable file is reported in a message
and the window comes up empty.

Options:
  -h, --help     show this text and exit
  --version      show the version and exit
  --lang LANG    the language of the program: ru (Russian, the default) or
                 en (English); the same as ZR57_LANG, and before the choice
                 of the menu "Help → Language"
  --             end of options (for a FILE that begins with "-")
The standard Qt options (-platform, -style, ...) are taken as well.

Environment:
  ZR57_LANG                the language, as --lang
  ZR57_COM1 .. ZR57_COM4   the device that the menu items "COM 1" ..
                           "COM 4" open; without it COM n is the first
                           of /dev/ttyUSB&lt;n-1&gt;, /dev/ttyACM&lt;n-1&gt; that
                           exists, else /dev/ttyS&lt;n-1&gt;

The user's manual: F1 in the program (man zr57 for a summary).
</translation>
    </message>
    <message>
        <source>zr57: %1 (ключи: zr57 --help)
</source>
        <translation>zr57: %1 (zr57 --help lists the options)
</translation>
    </message>
    <message>
        <source>zr57: нет дисплея (не заданы ни DISPLAY, ни WAYLAND_DISPLAY); запустите программу на рабочем столе или под xvfb-run.
</source>
        <translation>zr57: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); start it on a desktop or under xvfb-run.
</translation>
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
<context>
    <name>port</name>
    <message>
        <source>%1 на этой машине — устройство %2, а его нет. Подключите адаптер UX40 или укажите его устройство в переменной ZR57_%1.</source>
        <translation>On this machine %1 is the device %2, which does not exist. Connect the UX40 adapter or name its device in the variable ZR57_%1.</translation>
    </message>
    <message>
        <source>Устройства %1 нет. Подключите адаптер UX40 или проверьте имя: подключённые адаптеры видны в /dev/serial/by-id/.</source>
        <translation>There is no device %1. Connect the UX40 adapter or check the name: the adapters connected are listed in /dev/serial/by-id/.</translation>
    </message>
    <message>
        <source>Система не даёт открыть %1: проверьте права на порт.</source>
        <translation>The system does not let the program open %1: check the rights to the port.</translation>
    </message>
    <message>
        <source>Система не даёт открыть %1: проверьте права на устройство (ls -l %1).</source>
        <translation>The system does not let the program open %1: check the rights to the device (ls -l %1).</translation>
    </message>
    <message>
        <source>%1 открывают только члены группы %2. Добавьте себя в неё: sudo adduser $USER %2 — и войдите в систему заново.</source>
        <translation>Only members of the group %2 may open %1. Join it with sudo adduser $USER %2 and log in again.</translation>
    </message>
    <message>
        <source>%1 занят другой программой: закройте её и повторите.</source>
        <translation>%1 is held by another program: close it and try again.</translation>
    </message>
    <message>
        <source>%1 занят другой программой. Часто это ModemManager, который проверяет только что подключённые порты: подождите несколько секунд и повторите. Кто держит порт, покажет команда fuser -v %1.</source>
        <translation>%1 is held by another program. Often this is ModemManager, which probes newly plugged ports: wait a few seconds and try again. fuser -v %1 shows which program holds the port.</translation>
    </message>
</context>
<context>
    <name>NetworkComPort</name>
    <message>
        <source>%1: узел «%2» не найден</source>
        <translation>%1: host “%2” not found</translation>
    </message>
    <message>
        <source>%1: сервер отказал в соединении</source>
        <translation>%1: the server refused the connection</translation>
    </message>
    <message>
        <source>%1: сервер закрыл соединение</source>
        <translation>%1: the server closed the connection</translation>
    </message>
    <message>
        <source>%1: сервер не ответил вовремя</source>
        <translation>%1: the server did not answer in time</translation>
    </message>
    <message>
        <source>%1: ошибка сети (%2)</source>
        <translation>%1: network error (%2)</translation>
    </message>
    <message>
        <source>%1: это не сетевой адрес</source>
        <translation>%1: this is not a network address</translation>
    </message>
    <message>
        <source>%1: сервер не управляет параметрами линии (RFC 2217)</source>
        <translation>%1: the server does not control the line settings (RFC 2217)</translation>
    </message>
    <message>
        <source>%1: сервер не установил параметры линии 19200 бит/с, 8N1: %2 (ответ %3)</source>
        <translation>%1: the server did not set the line to 19200 bit/s, 8N1: %2 (answer %3)</translation>
    </message>
    <message>
        <source>%1: сервер не ответил на запрос управления линией (RFC 2217)</source>
        <translation>%1: the server did not answer the request for line control (RFC 2217)</translation>
    </message>
    <message>
        <source>%1: сервер не подтвердил: %2</source>
        <translation>%1: the server did not confirm: %2</translation>
    </message>
    <message>
        <source>%1: сервер не установил параметры линии 19200 бит/с, 8N1</source>
        <translation>%1: the server did not set the line to 19200 bit/s, 8N1</translation>
    </message>
</context>
<context>
    <name>Rfc2217Client</name>
    <message>
        <source>скорость %1 бит/с</source>
        <translation>speed %1 bit/s</translation>
    </message>
    <message>
        <source>8 бит данных</source>
        <translation>8 data bits</translation>
    </message>
    <message>
        <source>без чётности</source>
        <translation>no parity</translation>
    </message>
    <message>
        <source>1 стоповый бит</source>
        <translation>1 stop bit</translation>
    </message>
    <message>
        <source>без управления потоком</source>
        <translation>no flow control</translation>
    </message>
    <message>
        <source>сервер установил не то: %1 (ответ %2)</source>
        <translation>the server set something else: %1 (answer %2)</translation>
    </message>
</context>
<context>
    <name>TMain</name>
    <message>
        <source>Другой порт...</source>
        <translation>Other port...</translation>
    </message>
    <message>
        <source>Другой порт</source>
        <translation>Other port</translation>
    </message>
    <message>
        <source>Устройство (/dev/ttyUSB0) или адрес сервера (tcp://ХОСТ:ПОРТ, rfc2217://ХОСТ:ПОРТ):</source>
        <translation>Device (/dev/ttyUSB0) or server address (tcp://HOST:PORT, rfc2217://HOST:PORT):</translation>
    </message>
</context>
<context>
    <name>found_ports</name>
    <message>
        <source>нет доступа к устройству: %1 (ошибка %2)</source>
        <translation>no access to the device: %1 (error %2)</translation>
    </message>
    <message>
        <source>устройство не найдено</source>
        <translation>device not found</translation>
    </message>
    <message>
        <source>не последовательный порт</source>
        <translation>not a serial port</translation>
    </message>
    <message>
        <source>устройство занято другой программой (%1)</source>
        <translation>the device is held by another program (%1)</translation>
    </message>
</context>
</TS>
