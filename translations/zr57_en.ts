<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>ExchangeLog</name>
    <message>
        <source>подключение</source>
        <translation>connecting</translation>
    </message>
    <message>
        <source>отключение</source>
        <translation>disconnecting</translation>
    </message>
    <message>
        <source>опрос частоты</source>
        <translation>frequency poll</translation>
    </message>
    <message>
        <source>чтение настроек</source>
        <translation>reading the settings</translation>
    </message>
    <message>
        <source>запись настроек</source>
        <translation>writing the settings</translation>
    </message>
    <message>
        <source>сброс модуля</source>
        <translation>module reset</translation>
    </message>
    <message>
        <source>сохранение в энергонезависимой памяти</source>
        <translation>storing in non-volatile memory</translation>
    </message>
    <message>
        <source>неполный ответ</source>
        <translation>incomplete reply</translation>
    </message>
    <message>
        <source>ответ не на этот запрос</source>
        <translation>reply to another request</translation>
    </message>
    <message>
        <source>сбой: %1 — %2</source>
        <translation>failure: %1 — %2</translation>
    </message>
    <message>
        <source>· событие</source>
        <translation>· event</translation>
    </message>
    <message>
        <source>→ запрос</source>
        <translation>→ request</translation>
    </message>
    <message>
        <source>← ответ</source>
        <translation>← reply</translation>
    </message>
    <message>
        <source>× отброшено</source>
        <translation>× dropped</translation>
    </message>
    <message>
        <source>сохранение настроек в энергонезависимой памяти</source>
        <translation>storing the settings in non-volatile memory</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Направление</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Байты</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Meaning</translation>
    </message>
</context>
<context>
    <name>ExchangeLogWindow</name>
    <message>
        <source>Журнал обмена</source>
        <translation>Exchange log</translation>
    </message>
    <message>
        <source>Без опроса частоты</source>
        <translation>Without frequency polls</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Сохранить журнал обмена</source>
        <translation>Save the exchange log</translation>
    </message>
    <message>
        <source>Текстовые файлы (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
</context>
<context>
    <name>FrequencyChartWindow</name>
    <message>
        <source>1 мин</source>
        <translation>1 min</translation>
    </message>
    <message>
        <source>10 мин</source>
        <translation>10 min</translation>
    </message>
    <message>
        <source>60 мин</source>
        <translation>60 min</translation>
    </message>
    <message>
        <source>об/мин</source>
        <translation>rpm</translation>
    </message>
    <message>
        <source>График частоты</source>
        <translation>Frequency chart</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Сохранить CSV…</source>
        <translation>Save CSV…</translation>
    </message>
    <message>
        <source>Сохранить PNG…</source>
        <translation>Save PNG…</translation>
    </message>
    <message>
        <source>График частоты, %1</source>
        <translation>Frequency chart, %1</translation>
    </message>
    <message>
        <source>Серым — нет связи</source>
        <translation>Grey: no connection</translation>
    </message>
    <message>
        <source>Частота, %1</source>
        <translation>Frequency, %1</translation>
    </message>
    <message>
        <source>Последнее:</source>
        <translation>Last:</translation>
    </message>
    <message>
        <source>Минимум:</source>
        <translation>Minimum:</translation>
    </message>
    <message>
        <source>Среднее:</source>
        <translation>Mean:</translation>
    </message>
    <message>
        <source>Максимум:</source>
        <translation>Maximum:</translation>
    </message>
    <message>
        <source>Отсчётов:</source>
        <translation>Samples:</translation>
    </message>
    <message>
        <source>Интервал:</source>
        <translation>Span:</translation>
    </message>
    <message>
        <source>Пауза: запись идёт</source>
        <translation>Paused: still recording</translation>
    </message>
    <message>
        <source>Нет связи</source>
        <translation>No connection</translation>
    </message>
    <message>
        <source>Сохранить частоту в CSV</source>
        <translation>Save the frequency as CSV</translation>
    </message>
    <message>
        <source>Файлы CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Сохранить график в PNG</source>
        <translation>Save the chart as PNG</translation>
    </message>
    <message>
        <source>Изображения PNG (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>Частота, измеренная модулем ЖР57, %1</source>
        <translation>Frequency measured by the ZR57 module, %1</translation>
    </message>
    <message>
        <source>dd.MM.yyyy</source>
        <translation>yyyy-MM-dd</translation>
    </message>
</context>
<context>
    <name>FrequencySeries</name>
    <message>
        <source>время,частота
</source>
        <translation>time,frequency
</translation>
    </message>
</context>
<context>
    <name>GuardedApplication</name>
    <message>
        <source>%1: ошибка в обработчике события: %2
</source>
        <translation>%1: error in an event handler: %2
</translation>
    </message>
    <message>
        <source>неизвестная ошибка</source>
        <translation>unknown error</translation>
    </message>
</context>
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
        <source>%1: сервер не подтвердил: %2</source>
        <translation>%1: the server did not confirm: %2</translation>
    </message>
    <message>
        <source>%1: сервер не установил параметры линии 19200 бит/с, 8N1</source>
        <translation>%1: the server did not set the line to 19200 bit/s, 8N1</translation>
    </message>
    <message>
        <source>%1: сервер не ответил за %2 с на согласование RFC 2217 (управление линией, COM-PORT-OPTION): это не сервер RFC 2217</source>
        <translation>%1: the server did not answer the RFC 2217 negotiation (line control, COM-PORT-OPTION) within %2 s: it is no RFC 2217 server</translation>
    </message>
    <message>
        <source>Если этот порт сервера передаёт байты как есть, без Telnet, задайте его адресом tcp://%1.</source>
        <translation>If this port of the server passes the bytes as they are, without Telnet, give it as tcp://%1.</translation>
    </message>
    <message>
        <source>%1: сервер RFC 2217 не подтвердил за %2 с параметры линии: %3</source>
        <translation>%1: the RFC 2217 server did not confirm the line settings within %2 s: %3</translation>
    </message>
    <message>
        <source>%1: линия занята другим клиентом сервера (сервер ответил «%2» и закрыл соединение)</source>
        <translation>%1: the line is busy with another client of the server (the server said &quot;%2&quot; and closed the connection)</translation>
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
        <translation>Display pattern when interface data are missing for a long time</translation>
    </message>
    <message>
        <source>Настройка состояния индикатора при останове в режиме измерения частоты</source>
        <translation>Display pattern when the shaft stops</translation>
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
    <message>
        <source>включён</source>
        <translation>lit</translation>
    </message>
    <message>
        <source>выключен</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>Сегменты индикатора</source>
        <translation>Display segments</translation>
    </message>
    <message>
        <source>разряд %1, точка</source>
        <translation>digit %1, point</translation>
    </message>
    <message>
        <source>разряд %1, сегмент %2</source>
        <translation>digit %1, segment %2</translation>
    </message>
</context>
<context>
    <name>TMain</name>
    <message>
        <source>Файлы настройки ЖР57 (*.z57);;Все файлы (*.*)</source>
        <translation>ZR57 settings files (*.z57);;All files (*.*)</translation>
    </message>
    <message>
        <source>Сохранить параметры настройки модуля ЖР57 в файле</source>
        <translation>Save the ZR57 module settings to a file</translation>
    </message>
    <message>
        <source>Настрока модуля ЖР57</source>
        <translation>ZR57 Module Setup</translation>
    </message>
    <message>
        <source>Версия ПО</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Сброс формы</source>
        <translation>Reset form</translation>
    </message>
    <message>
        <source>Действие</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Прочитать настройки из модуля</source>
        <translation>Read settings from module</translation>
    </message>
    <message>
        <source>Загрузить настройки в модуль</source>
        <translation>Write settings to module</translation>
    </message>
    <message>
        <source>Сброс модуля</source>
        <translation>Reset module</translation>
    </message>
    <message>
        <source>Сохранить текущую настройку в памяти</source>
        <translation>Store settings in non-volatile memory</translation>
    </message>
    <message>
        <source>Соединение</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Подключить</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Отключить</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Выбор COM порта</source>
        <translation>Select COM port</translation>
    </message>
    <message>
        <source>Помощь</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Инструкция по работе</source>
        <translation>User&apos;s manual</translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Сервис</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Журнал обмена</source>
        <translation>Exchange log</translation>
    </message>
    <message>
        <source>График частоты</source>
        <translation>Frequency chart</translation>
    </message>
    <message>
        <source>Ошибка настроек!</source>
        <translation>Settings error!</translation>
    </message>
    <message>
        <source>Выполнить сброс формы?</source>
        <translation>Reset the form?</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Confirm</translation>
    </message>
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
    <message>
        <source>Лампа опроса</source>
        <translation>Poll lamp</translation>
    </message>
    <message>
        <source>нет опроса</source>
        <translation>no poll</translation>
    </message>
    <message>
        <source>опрос идёт</source>
        <translation>polling</translation>
    </message>
    <message>
        <source>Эмблема ЖР57</source>
        <translation>ZR57 emblem</translation>
    </message>
</context>
<context>
    <name>about_box</name>
    <message>
        <source>&lt;h3&gt;Настройка модуля ЖР57&lt;/h3&gt;&lt;p&gt;zr57, версия %1&lt;/p&gt;&lt;p&gt;Программа настройки модуля индикации ЖР57, подключённого к компьютеру через адаптер UX40. Она готовит настройки модуля и хранит их в файлах &lt;i&gt;.z57&lt;/i&gt;, читает настройки из модуля и записывает их в модуль, сбрасывает модуль и сохраняет настройки в его энергонезависимой памяти, настраивает изображения на индикаторе и показывает частоту, которую измеряет модуль.&lt;/p&gt;&lt;p&gt;Qt %2&lt;/p&gt;&lt;p&gt;Распространяется на условиях лицензии MIT.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;ZR57 Module Setup&lt;/h3&gt;&lt;p&gt;zr57, version %1&lt;/p&gt;&lt;p&gt;Sets up ZR57 display modules connected to the computer through the UX40 adapter. It prepares a module&apos;s settings and keeps them in &lt;i&gt;.z57&lt;/i&gt; files, reads the settings from the module and writes them into it, resets the module and stores its settings in its non-volatile memory, edits the display patterns, and shows the frequency the module measures.&lt;/p&gt;&lt;p&gt;Qt %2&lt;/p&gt;&lt;p&gt;Distributed under the terms of the MIT License.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>app</name>
    <message>
        <source>ключу --lang нужен язык (ru или en)</source>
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
&quot;File → Open&quot; does; a damaged or unreadable file is reported in a message
and the window comes up empty.

Options:
  -h, --help     show this text and exit
  --version      show the version and exit
  --lang LANG    the language of the program: ru (Russian, the default) or
                 en (English); the same as ZR57_LANG, and before the choice
                 of the menu &quot;Help → Language&quot;
  --             end of options (for a FILE that begins with &quot;-&quot;)
The standard Qt options (-platform, -style, ...) are taken as well.

Environment:
  ZR57_LANG                the language, as --lang
  ZR57_COM1 .. ZR57_COM4   the device that the menu items &quot;COM 1&quot; ..
                           &quot;COM 4&quot; open; without it COM n is the first
                           of /dev/ttyUSB&lt;n-1&gt;, /dev/ttyACM&lt;n-1&gt; that
                           exists, else /dev/ttyS&lt;n-1&gt;

The user&apos;s manual: F1 in the program (man zr57 for a summary).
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
    <name>common</name>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Файл не удается открыть.</source>
        <translation>The file cannot be opened.</translation>
    </message>
    <message>
        <source>Файл поврежден, загрузка данных не выполнена.</source>
        <translation>The file is damaged; no data loaded.</translation>
    </message>
    <message>
        <source>Файл не удается сохранить.</source>
        <translation>The file cannot be saved.</translation>
    </message>
    <message>
        <source>Интерфей CAN2.0B не поддерживается</source>
        <translation>CAN2.0B interface not supported</translation>
    </message>
</context>
<context>
    <name>fields</name>
    <message>
        <source>Мин.</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>Макс.</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>Передний</source>
        <translation>Rising</translation>
    </message>
    <message>
        <source>Задний</source>
        <translation>Falling</translation>
    </message>
    <message>
        <source>Об/мин</source>
        <translation>rpm</translation>
    </message>
    <message>
        <source>тОб/мин</source>
        <translation>krpm</translation>
    </message>
    <message>
        <source>float 3 байта</source>
        <translation>float 3 bytes</translation>
    </message>
    <message>
        <source>float 4 байта</source>
        <translation>float 4 bytes</translation>
    </message>
    <message>
        <source>Параметры индикатора</source>
        <translation>Display parameters</translation>
    </message>
    <message>
        <source>Интерфейс RS-485</source>
        <translation>RS-485 interface</translation>
    </message>
    <message>
        <source>Измерение частоты</source>
        <translation>Frequency measurement</translation>
    </message>
    <message>
        <source>Интерфейс CAN2.0B</source>
        <translation>CAN2.0B interface</translation>
    </message>
    <message>
        <source>Разрешить изменение парметров по интерф. RS485</source>
        <translation>Allow parameter changes over RS485</translation>
    </message>
    <message>
        <source>Состояние индикатора после включения питания</source>
        <translation>Display state after power-on</translation>
    </message>
    <message>
        <source>Сост. индикатора при ожид. первых данных с интерф. связи</source>
        <translation>Display state while waiting for first interface data</translation>
    </message>
    <message>
        <source>Сост. индикат. при отс. данных с интерф. связи</source>
        <translation>Display state when interface data are missing</translation>
    </message>
    <message>
        <source>Тайм-аут отсутствия данных с интерфейсов связи (сек.)</source>
        <translation>Interface data time-out (s)</translation>
    </message>
    <message>
        <source>от 0.5 до 99.5</source>
        <translation>0.5 to 99.5</translation>
    </message>
    <message>
        <source>Неверное значение времени ожидания информации с интерфейсов управления.</source>
        <translation>Invalid interface data time-out.</translation>
    </message>
    <message>
        <source>Длительность паузы после включения питания (сек.)</source>
        <translation>Pause after power-on (s)</translation>
    </message>
    <message>
        <source>от 0.00 до 8.30</source>
        <translation>0.00 to 8.30</translation>
    </message>
    <message>
        <source>Неверное значение длительности паузы после включения питания.</source>
        <translation>Invalid pause after power-on.</translation>
    </message>
    <message>
        <source>Разрешить отображ. сообщения об отсутсвии данных с интерф. связи</source>
        <translation>Show a message when interface data are missing</translation>
    </message>
    <message>
        <source>Яркость свечения индикатора</source>
        <translation>Display brightness</translation>
    </message>
    <message>
        <source>Адрес модуля ЖР57 (1 - 247)</source>
        <translation>ZR57 module address (1 - 247)</translation>
    </message>
    <message>
        <source>от 1 до 247</source>
        <translation>1 to 247</translation>
    </message>
    <message>
        <source>Неверное значение адреса ЖР57 для интерфейса RS485.</source>
        <translation>Invalid RS485 address of the ZR57.</translation>
    </message>
    <message>
        <source>Скорость обмена (бит/с)</source>
        <translation>Baud rate (bit/s)</translation>
    </message>
    <message>
        <source>Номер модуля (тип модуля)</source>
        <translation>Module number (module type)</translation>
    </message>
    <message>
        <source>от 1 до 255</source>
        <translation>1 to 255</translation>
    </message>
    <message>
        <source>Неверное значение номера модуля.</source>
        <translation>Invalid module number.</translation>
    </message>
    <message>
        <source>Функция измерения частоты</source>
        <translation>Enable frequency measurement</translation>
    </message>
    <message>
        <source>Активный фронт импульсов</source>
        <translation>Active pulse edge</translation>
    </message>
    <message>
        <source>Период измерения частоты (сек)</source>
        <translation>Measuring period (s)</translation>
    </message>
    <message>
        <source>Неверное значение времени измерения частоты.</source>
        <translation>Invalid measuring period.</translation>
    </message>
    <message>
        <source>Тайм-аут обнаружения останова (периодов измерения)</source>
        <translation>Stop detection time-out (measuring periods)</translation>
    </message>
    <message>
        <source>Неверное значение тайм-аута обнаружения останова.</source>
        <translation>Invalid stop detection time-out.</translation>
    </message>
    <message>
        <source>Формат вывода значения частоты</source>
        <translation>Frequency display format</translation>
    </message>
    <message>
        <source>Сообщение об останове</source>
        <translation>Stop message</translation>
    </message>
    <message>
        <source>Измеренная частота </source>
        <translation>Measured frequency </translation>
    </message>
    <message>
        <source>Принимать данные по CAN интерфейсу</source>
        <translation>Receive data over CAN</translation>
    </message>
    <message>
        <source>Скорость обмена (кбит/с)</source>
        <translation>Bit rate (kbit/s)</translation>
    </message>
    <message>
        <source>Код модуля передатчика</source>
        <translation>Transmitter module code</translation>
    </message>
    <message>
        <source>от 0 до 255</source>
        <translation>0 to 255</translation>
    </message>
    <message>
        <source>Неверное значение кода передатчика на шине CAN.</source>
        <translation>Invalid code of the transmitter on the CAN bus.</translation>
    </message>
    <message>
        <source>Номер модуля передатчика</source>
        <translation>Transmitter module number</translation>
    </message>
    <message>
        <source>от 0 до 65535</source>
        <translation>0 to 65535</translation>
    </message>
    <message>
        <source>Неверное значение номера передатчика на шине CAN.</source>
        <translation>Invalid number of the transmitter on the CAN bus.</translation>
    </message>
    <message>
        <source>Код данных</source>
        <translation>Data code</translation>
    </message>
    <message>
        <source>Неверное значение кода данных CAN сообщения.</source>
        <translation>Invalid data code of the CAN message.</translation>
    </message>
    <message>
        <source>Смещение в сообщение (байт)</source>
        <translation>Offset in message (bytes)</translation>
    </message>
    <message>
        <source>от 0 до 6</source>
        <translation>0 to 6</translation>
    </message>
    <message>
        <source>Неверное значение смещения данных в CAN сообщении.</source>
        <translation>Invalid data offset in the CAN message.</translation>
    </message>
    <message>
        <source>Тип данных</source>
        <translation>Data type</translation>
    </message>
    <message>
        <source>Формат вывода данных</source>
        <translation>Data display format</translation>
    </message>
    <message>
        <source>Настроить</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Настроить: %1</source>
        <translation>Edit: %1</translation>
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
    <name>link</name>
    <message>
        <source>Ошибка связи</source>
        <translation>Link error</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Нет ответа от модуля UX40</source>
        <translation>No answer from the UX40 adapter</translation>
    </message>
    <message>
        <source>Режим работы не поддерживается модулем UX40</source>
        <translation>Operating mode not supported by the UX40 adapter</translation>
    </message>
    <message>
        <source>Модуль ЖР57 не обнаружен.</source>
        <translation>ZR57 module not found.</translation>
    </message>
    <message>
        <source>Параметры успешно переданы в модуль ЖР57</source>
        <translation>Settings transferred to the ZR57 module successfully</translation>
    </message>
    <message>
        <source>Выполнить передачу параметров в модуль ЖР57?</source>
        <translation>Write the settings into the ZR57 module?</translation>
    </message>
    <message>
        <source>Выполнить сброс модуля ЖР57?</source>
        <translation>Reset the ZR57 module?</translation>
    </message>
    <message>
        <source>Сохранить текущие настроки модуля ЖР57 
<byte value="xd"/> в энергонезависимой памяти?</source>
        <translation>Store the current settings of the ZR57 module in non-volatile memory?</translation>
    </message>
    <message>
        <source>соединение завершено</source>
        <translation>connection ended</translation>
    </message>
    <message>
        <source>порт закрыт</source>
        <translation>port closed</translation>
    </message>
    <message>
        <source>порт отказал</source>
        <translation>port failed</translation>
    </message>
    <message>
        <source>модуль UX40 ответил ошибкой %1</source>
        <translation>the UX40 adapter answered with error %1</translation>
    </message>
    <message>
        <source>ответ модуля UX40 неполон или не подходит к запросу</source>
        <translation>the UX40 adapter&apos;s reply is incomplete or does not fit the request</translation>
    </message>
    <message>
        <source>модуль не принял запись (ответ %1)</source>
        <translation>the module refused the write (reply %1)</translation>
    </message>
    <message>
        <source>Настройки отправлены, подтверждение не получено: ответ модуля UX40 не подходит к запросу</source>
        <translation>Settings sent, no confirmation received: the UX40 adapter&apos;s reply does not fit the request</translation>
    </message>
    <message>
        <source>Запрос сброса отправлен, подтверждение не получено: ответ модуля UX40 не подходит к запросу</source>
        <translation>Reset request sent, no confirmation received: the UX40 adapter&apos;s reply does not fit the request</translation>
    </message>
    <message>
        <source>Запрос сохранения отправлен, подтверждение не получено: ответ модуля UX40 не подходит к запросу</source>
        <translation>Store request sent, no confirmation received: the UX40 adapter&apos;s reply does not fit the request</translation>
    </message>
    <message>
        <source>Ответ модуля UX40 не подходит к запросу</source>
        <translation>The UX40 adapter&apos;s reply does not fit the request</translation>
    </message>
    <message>
        <source>Линия возвращает посланные байты: модуль UX40 не отвечает</source>
        <translation>The line sends back what it is sent: the UX40 adapter does not answer</translation>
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
    <name>pictures</name>
    <message>
        <source>ЖР57</source>
        <translation>ZR57</translation>
    </message>
</context>
<context>
    <name>port</name>
    <message>
        <source>%1 на этой машине — устройство %2, а его нет. Подключите адаптер UX40 или укажите его устройство в переменной ZR57_%1.</source>
        <translation>On this machine %1 is the device %2, which does not exist. Connect the UX40 adapter or set ZR57_%1 to its device.</translation>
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
        <translation>The system does not let the program open %1: check the device permissions (ls -l %1).</translation>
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
    <message>
        <source>%1: ожидается адрес вида %2://ХОСТ:ПОРТ</source>
        <translation>%1: expected an address of the form %2://HOST:PORT</translation>
    </message>
    <message>
        <source>%1: не указан номер порта TCP (1..65535)</source>
        <translation>%1: no TCP port number given (1..65535)</translation>
    </message>
    <message>
        <source>пустое имя порта</source>
        <translation>empty port name</translation>
    </message>
    <message>
        <source>%1 не является последовательным портом (не терминал)</source>
        <translation>%1 is not a serial port (not a terminal)</translation>
    </message>
</context>
<context>
    <name>service_file</name>
    <message>
        <source>Файл %1 уже существует.
Заменить его?</source>
        <translation>The file %1 already exists.
Replace it?</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>не удалось составить содержимое файла</source>
        <translation>could not compose the file&apos;s contents</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Файл не удается сохранить.

%1
Причина: %2</source>
        <translation>The file cannot be saved.

%1
Reason: %2</translation>
    </message>
    <message>
        <source>неизвестна</source>
        <translation>unknown</translation>
    </message>
</context>
<context>
    <name>settings_file</name>
    <message>
        <source>это каталог, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>это именованный канал, а не файл</source>
        <translation>it is a named pipe, not a file</translation>
    </message>
    <message>
        <source>это устройство, а не файл</source>
        <translation>it is a device, not a file</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>it is not a regular file</translation>
    </message>
</context>
<context>
    <name>system_errors</name>
    <message>
        <source>операция не позволена</source>
        <translation>operation not permitted</translation>
    </message>
    <message>
        <source>нет такого файла или каталога</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>прервано сигналом</source>
        <translation>interrupted by a signal</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>нет такого устройства или адреса</source>
        <translation>no such device or address</translation>
    </message>
    <message>
        <source>неверный дескриптор файла</source>
        <translation>bad file descriptor</translation>
    </message>
    <message>
        <source>ресурс временно недоступен</source>
        <translation>resource temporarily unavailable</translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>отказано в доступе</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>устройство или ресурс заняты</source>
        <translation>device or resource busy</translation>
    </message>
    <message>
        <source>файл уже существует</source>
        <translation>the file exists</translation>
    </message>
    <message>
        <source>ссылка между разными файловыми системами</source>
        <translation>link across file systems</translation>
    </message>
    <message>
        <source>нет такого устройства</source>
        <translation>no such device</translation>
    </message>
    <message>
        <source>не является каталогом</source>
        <translation>not a folder</translation>
    </message>
    <message>
        <source>это каталог</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>недопустимый аргумент</source>
        <translation>invalid argument</translation>
    </message>
    <message>
        <source>в системе открыто слишком много файлов</source>
        <translation>too many open files in the system</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>не терминал: устройство не поддерживает этой операции</source>
        <translation>not a terminal: the device does not support this operation</translation>
    </message>
    <message>
        <source>текстовый файл занят</source>
        <translation>text file busy</translation>
    </message>
    <message>
        <source>файл слишком велик</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>нет места на устройстве</source>
        <translation>no space left on the device</translation>
    </message>
    <message>
        <source>недопустимое позиционирование</source>
        <translation>illegal seek</translation>
    </message>
    <message>
        <source>файловая система только для чтения</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>слишком много ссылок</source>
        <translation>too many links</translation>
    </message>
    <message>
        <source>канал закрыт читающей стороной</source>
        <translation>pipe closed by the reading side</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>file name too long</translation>
    </message>
    <message>
        <source>слишком много уровней символьных ссылок</source>
        <translation>too many levels of symbolic links</translation>
    </message>
    <message>
        <source>превышена дисковая квота</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>время ожидания истекло</source>
        <translation>timed out</translation>
    </message>
    <message>
        <source>системная ошибка %1 (%2)</source>
        <translation>system error %1 (%2)</translation>
    </message>
</context>
<context>
    <name>trace</name>
    <message>
        <source>подключение не завершено</source>
        <translation>connection not completed</translation>
    </message>
    <message>
        <source>ответ на чтение, неполный</source>
        <translation>reply to read, incomplete</translation>
    </message>
    <message>
        <source>ответ: версия %1.%2</source>
        <translation>reply: version %1.%2</translation>
    </message>
    <message>
        <source>ответ: частота %1</source>
        <translation>reply: frequency %1</translation>
    </message>
    <message>
        <source>ответ: данные %1, %2 байт</source>
        <translation>reply: data %1, %2 bytes</translation>
    </message>
    <message>
        <source>ошибка: режим работы не поддерживается</source>
        <translation>error: operating mode not supported</translation>
    </message>
    <message>
        <source>ошибка: модуль ЖР57 не обнаружен</source>
        <translation>error: ZR57 module not found</translation>
    </message>
    <message>
        <source>ошибка адаптера %1</source>
        <translation>adapter error %1</translation>
    </message>
    <message>
        <source>запрос частоты</source>
        <translation>frequency request</translation>
    </message>
    <message>
        <source>запрос версии</source>
        <translation>version request</translation>
    </message>
    <message>
        <source>поиск модуля</source>
        <translation>module search</translation>
    </message>
    <message>
        <source>сброс модуля</source>
        <translation>module reset</translation>
    </message>
    <message>
        <source>сохранение настроек в энергонезависимой памяти</source>
        <translation>storing the settings in non-volatile memory</translation>
    </message>
    <message>
        <source>запрос режима %1</source>
        <translation>mode request %1</translation>
    </message>
    <message>
        <source>запрос чтения %1, %2 байт</source>
        <translation>read request %1, %2 bytes</translation>
    </message>
    <message>
        <source>запись %1, %2 байт</source>
        <translation>write %1, %2 bytes</translation>
    </message>
    <message>
        <source>неизвестный запрос</source>
        <translation>unknown request</translation>
    </message>
    <message>
        <source>пустой ответ</source>
        <translation>empty reply</translation>
    </message>
    <message>
        <source>ответ: режим %1</source>
        <translation>reply: mode %1</translation>
    </message>
    <message>
        <source>ответ: режим, неполный</source>
        <translation>reply: mode, incomplete</translation>
    </message>
    <message>
        <source>ответ: модуль найден</source>
        <translation>reply: module found</translation>
    </message>
    <message>
        <source>ответ на запись, неполный</source>
        <translation>reply to write, incomplete</translation>
    </message>
    <message>
        <source>ответ: запись выполнена</source>
        <translation>reply: write done</translation>
    </message>
    <message>
        <source>ответ: запись не выполнена (%1)</source>
        <translation>reply: write failed (%1)</translation>
    </message>
    <message>
        <source>неизвестный ответ</source>
        <translation>unknown reply</translation>
    </message>
    <message>
        <source>байты вне обмена, отброшены</source>
        <translation>bytes outside an exchange, dropped</translation>
    </message>
    <message>
        <source>порт открыт: %1</source>
        <translation>port open: %1</translation>
    </message>
    <message>
        <source>порт: %1</source>
        <translation>port: %1</translation>
    </message>
    <message>
        <source>порт не открыт: %1</source>
        <translation>port not open: %1</translation>
    </message>
    <message>
        <source>порт закрыт</source>
        <translation>port closed</translation>
    </message>
    <message>
        <source>соединение установлено</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>соединение завершено</source>
        <translation>connection ended</translation>
    </message>
    <message>
        <source>тайм-аут: %1</source>
        <translation>time-out: %1</translation>
    </message>
    <message>
        <source>нет ответа</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>сообщение: %1</source>
        <translation>message: %1</translation>
    </message>
</context>
<context>
    <name>zr57ctl</name>
    <message>
        <source>настройки не выведены: %1</source>
        <translation>settings not printed: %1</translation>
    </message>
    <message>
        <source>файл %1 не записан: %2</source>
        <translation>file %1 not written: %2</translation>
    </message>
    <message>
        <source>язык «%1» неизвестен (ru или en)</source>
        <translation>unknown language &quot;%1&quot; (ru or en)</translation>
    </message>
    <message>
        <source>не задана команда (info, read, write, reset, store, show, diff, monitor, ports)</source>
        <translation>no command given (info, read, write, reset, store, show, diff, monitor, ports)</translation>
    </message>
    <message>
        <source>неизвестная команда «%1»</source>
        <translation>unknown command &quot;%1&quot;</translation>
    </message>
    <message>
        <source>лишний аргумент «%1»</source>
        <translation>extra argument &quot;%1&quot;</translation>
    </message>
    <message>
        <source> (каждый порт — после своего -p; шаблон заключите в кавычки: -p &apos;/dev/ttyUSB*&apos;)</source>
        <translation> (each port after its own -p; put a pattern in quotes: -p &apos;/dev/ttyUSB*&apos;)</translation>
    </message>
    <message>
        <source>команде %1 нужны два источника: файлы или port:ПОРТ</source>
        <translation>the command %1 needs two sources: files or port:PORT</translation>
    </message>
    <message>
        <source>команде %1 нужен файл настроек</source>
        <translation>the command %1 needs a settings file</translation>
    </message>
    <message>
        <source>ключ --%1 не относится к команде %2</source>
        <translation>the option --%1 does not belong to the command %2</translation>
    </message>
    <message>
        <source>шаблон портов «%1» не соответствует ни одному устройству</source>
        <translation>the port pattern &quot;%1&quot; matches no device</translation>
    </message>
    <message>
        <source>%1: после port: нужен порт</source>
        <translation>%1: a port is needed after port:</translation>
    </message>
    <message>
        <source>оба источника — один порт %1</source>
        <translation>both sources are the one port %1</translation>
    </message>
    <message>
        <source>--plan: пустое имя файла</source>
        <translation>--plan: empty file name</translation>
    </message>
    <message>
        <source>команде write нужен порт: -p ПОРТ, --plan ФАЙЛ или ZR57CTL_PORT</source>
        <translation>the command write needs a port: -p PORT, --plan FILE or ZR57CTL_PORT</translation>
    </message>
    <message>
        <source>команде %1 нужен порт: -p ПОРТ (или ZR57CTL_PORT)</source>
        <translation>the command %1 needs a port: -p PORT (or ZR57CTL_PORT)</translation>
    </message>
    <message>
        <source>-o: пустое имя файла</source>
        <translation>-o: empty file name</translation>
    </message>
    <message>
        <source>-o - и --json вместе не задаются: стандартный вывод занят файлом настроек</source>
        <translation>-o - and --json do not go together: standard output carries the settings file</translation>
    </message>
    <message>
        <source>--json и --csv вместе не задаются</source>
        <translation>--json and --csv do not go together</translation>
    </message>
    <message>
        <source>--count ожидает целое число больше 0, а не «%1»</source>
        <translation>--count expects a whole number above 0, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--dry-run ничего не записывает: --verify и --store с ним не задаются</source>
        <translation>--dry-run writes nothing: --verify and --store do not go with it</translation>
    </message>
    <message>
        <source>--report: пустое имя файла</source>
        <translation>--report: empty file name</translation>
    </message>
    <message>
        <source>--retries ожидает целое число от 0 до 100, а не «%1»</source>
        <translation>--retries expects a whole number from 0 to 100, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--timeout ожидает время ответа в миллисекундах, от 10 до 600000, а не «%1»</source>
        <translation>--timeout expects the reply time in milliseconds, from 10 to 600000, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--trace: пустое имя файла</source>
        <translation>--trace: empty file name</translation>
    </message>
    <message>
        <source>
Подробнее: zr57ctl --help</source>
        <translation>
More: zr57ctl --help</translation>
    </message>
    <message>
        <source>Внимание: %1
</source>
        <translation>Attention: %1
</translation>
    </message>
    <message>
        <source>%1 и %2: настройки совпадают
</source>
        <translation>%1 and %2: the settings are the same
</translation>
    </message>
    <message>
        <source>поле	подпись	%1	%2
</source>
        <translation>field	label	%1	%2
</translation>
    </message>
    <message>
        <source>стандартный вывод не записан: %1</source>
        <translation>standard output not written: %1</translation>
    </message>
    <message>
        <source>папка %1 недоступна: %2</source>
        <translation>folder %1 not accessible: %2</translation>
    </message>
    <message>
        <source>%1 — не папка</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>в папку %1 нельзя записывать: %2</source>
        <translation>folder %1 cannot be written to: %2</translation>
    </message>
    <message>
        <source>-o -: в стандартный вывод — настройки только одного порта</source>
        <translation>-o -: standard output takes the settings of one port only</translation>
    </message>
    <message>
        <source>с несколькими портами -o называет существующую папку, а не файл «%1»</source>
        <translation>with several ports -o names an existing folder, not the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>не удалось записать файл %1: %2</source>
        <translation>file %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>порты %1 дали бы одно имя файла в папке %2: задайте их по отдельности</source>
        <translation>the ports %1 would give one file name in the folder %2: give them one at a time</translation>
    </message>
    <message>
        <source>%1: план не открывается (%2)</source>
        <translation>%1: the plan does not open (%2)</translation>
    </message>
    <message>
        <source>%1: план пуст: нужна строка заголовка «port,ПОЛЕ,...» и строки портов</source>
        <translation>%1: the plan is empty: it needs a header line &quot;port,FIELD,...&quot; and lines of ports</translation>
    </message>
    <message>
        <source>%1: строка 1: первый столбец должен называться port, а не «%2»</source>
        <translation>%1: line 1: the first column must be called port, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1: строка 1: у столбца %2 нет имени поля</source>
        <translation>%1: line 1: column %2 has no field name</translation>
    </message>
    <message>
        <source>%1: строка 1: нет поля «%2»; поля: %3</source>
        <translation>%1: line 1: no field &quot;%2&quot;; the fields: %3</translation>
    </message>
    <message>
        <source>%1: строка 1: поле %2 только показывается, задать его нельзя</source>
        <translation>%1: line 1: the field %2 is shown only and cannot be set</translation>
    </message>
    <message>
        <source>%1: строка 1: поле %2 — в двух столбцах</source>
        <translation>%1: line 1: the field %2 is in two columns</translation>
    </message>
    <message>
        <source>%1: в плане нет ни одного порта</source>
        <translation>%1: the plan has no port</translation>
    </message>
    <message>
        <source>%1: строка %2: значений %3, а столбцов %4</source>
        <translation>%1: line %2: %3 values but %4 columns</translation>
    </message>
    <message>
        <source>%1: строка %2: значение в столбце %3, у которого нет имени</source>
        <translation>%1: line %2: a value in column %3, which has no name</translation>
    </message>
    <message>
        <source>%1: строка %2: не указан порт</source>
        <translation>%1: line %2: no port given</translation>
    </message>
    <message>
        <source>%1: строка %2: порт «%3»: %4</source>
        <translation>%1: line %2: port &quot;%3&quot;: %4</translation>
    </message>
    <message>
        <source>%1: строка %2: порт %3 уже задан в строке %4</source>
        <translation>%1: line %2: port %3 is given already in line %4</translation>
    </message>
    <message>
        <source>%1: строка %2, поле %3: пустое значение</source>
        <translation>%1: line %2, field %3: empty value</translation>
    </message>
    <message>
        <source>%1: строка %2, поле %3: «%4»: %5</source>
        <translation>%1: line %2, field %3: &quot;%4&quot;: %5</translation>
    </message>
    <message>
        <source>это каталог, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>поле %1 задано и в --set, и в плане %2: оставьте одно</source>
        <translation>the field %1 is set both by --set and in the plan %2: keep one</translation>
    </message>
    <message>
        <source>-p %1: в плане %2 нет строки этого порта</source>
        <translation>-p %1: the plan %2 has no line for this port</translation>
    </message>
    <message>
        <source>%1: строка %2</source>
        <translation>%1: line %2</translation>
    </message>
    <message>
        <source>%1: версия ПО %2, CAN2.0B %3, измеренная частота %4
</source>
        <translation>%1: firmware version %2, CAN2.0B %3, measured frequency %4
</translation>
    </message>
    <message>
        <source>поддерживается</source>
        <translation>supported</translation>
    </message>
    <message>
        <source>не поддерживается</source>
        <translation>not supported</translation>
    </message>
    <message>
        <source>%1: настройки прочитаны и выведены в стандартный вывод
</source>
        <translation>%1: settings read and printed to standard output
</translation>
    </message>
    <message>
        <source>%1: настройки прочитаны и записаны в файл %2
</source>
        <translation>%1: settings read and written to the file %2
</translation>
    </message>
    <message>
        <source>%1: настройки прочитаны
%2</source>
        <translation>%1: settings read
%2</translation>
    </message>
    <message>
        <source>%1: запись ничего не изменила бы
</source>
        <translation>%1: the write would change nothing
</translation>
    </message>
    <message>
        <source>настройки записаны</source>
        <translation>settings written</translation>
    </message>
    <message>
        <source>, проверены</source>
        <translation>, verified</translation>
    </message>
    <message>
        <source>, сохранены в энергонезависимой памяти</source>
        <translation>, stored in non-volatile memory</translation>
    </message>
    <message>
        <source>%1: модуль сброшен
</source>
        <translation>%1: module reset
</translation>
    </message>
    <message>
        <source>%1: настройки сохранены в энергонезависимой памяти
</source>
        <translation>%1: settings stored in non-volatile memory
</translation>
    </message>
    <message>
        <source>%1: запись изменила бы (поле, подпись, сейчас в модуле, будет записано):
%2</source>
        <translation>%1: the write would change (field, label, now in the module, to be written):
%2</translation>
    </message>
    <message>
        <source>%1: проверка: модуль хранит не то, что было записано (поле, подпись, записано, прочитано):
%2</source>
        <translation>%1: verify: what the module holds differs from what was written (field, label, written, read):
%2</translation>
    </message>
    <message>
        <source>: %1 (ошибка %2)</source>
        <translation>: %1 (error %2)</translation>
    </message>
    <message>
        <source>устройство%1 не найдено</source>
        <translation>device%1 not found</translation>
    </message>
    <message>
        <source>нет доступа к устройству%1%2</source>
        <translation>no access to the device%1%2</translation>
    </message>
    <message>
        <source>устройство%1 занято другой программой</source>
        <translation>device%1 held by another program</translation>
    </message>
    <message>
        <source>устройство%1 не открывается%2</source>
        <translation>device%1 does not open%2</translation>
    </message>
    <message>
        <source>запись не выполнена</source>
        <translation>write failed</translation>
    </message>
    <message>
        <source>чтение не выполнено</source>
        <translation>read failed</translation>
    </message>
    <message>
        <source>проверка не выполнена</source>
        <translation>verify failed</translation>
    </message>
    <message>
        <source>сохранение в энергонезависимой памяти не выполнено</source>
        <translation>storing in non-volatile memory failed</translation>
    </message>
    <message>
        <source>сброс не выполнен</source>
        <translation>reset failed</translation>
    </message>
    <message>
        <source>модуль не изменён</source>
        <translation>module not changed</translation>
    </message>
    <message>
        <source>образ отправлен, подтверждение не получено</source>
        <translation>image sent, no confirmation received</translation>
    </message>
    <message>
        <source>проверены</source>
        <translation>verified</translation>
    </message>
    <message>
        <source>не проверены</source>
        <translation>not verified</translation>
    </message>
    <message>
        <source>сохранены в энергонезависимой памяти</source>
        <translation>stored in non-volatile memory</translation>
    </message>
    <message>
        <source>запрос сохранения отправлен, подтверждение не получено</source>
        <translation>store request sent, no confirmation received</translation>
    </message>
    <message>
        <source>в энергонезависимой памяти не сохранены</source>
        <translation>not stored in non-volatile memory</translation>
    </message>
    <message>
        <source>модуль сброшен</source>
        <translation>module reset</translation>
    </message>
    <message>
        <source>запрос сброса отправлен, подтверждение не получено</source>
        <translation>reset request sent, no confirmation received</translation>
    </message>
    <message>
        <source>настройки сохранены в энергонезависимой памяти</source>
        <translation>settings stored in non-volatile memory</translation>
    </message>
    <message>
        <source>прервано</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>прервано: </source>
        <translation>interrupted: </translation>
    </message>
    <message>
        <source>соединение с модулем прервано</source>
        <translation>connection to the module lost</translation>
    </message>
    <message>
        <source>запись изменила бы настройки модуля</source>
        <translation>the write would change the module&apos;s settings</translation>
    </message>
    <message>
        <source>модуль хранит не то, что было записано</source>
        <translation>what the module holds differs from what was written</translation>
    </message>
    <message>
        <source>модуль не завершил операцию: нет ожидаемого ответа</source>
        <translation>the module did not finish the operation: no expected reply</translation>
    </message>
    <message>
        <source>свободен</source>
        <translation>free</translation>
    </message>
    <message>
        <source>попытка %1 из %2 после отказа линии (%3): %4</source>
        <translation>attempt %1 of %2 after a line failure (%3): %4</translation>
    </message>
    <message>
        <source>Версия ПО</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>-: %1 (стандартный ввод не читается)</source>
        <translation>-: %1 (standard input cannot be read)</translation>
    </message>
    <message>
        <source>окно не может показать это значение.</source>
        <translation>the window cannot show this value.</translation>
    </message>
    <message>
        <source>%1: %2: %3 (в файле %4, окно показало бы «%5»)</source>
        <translation>%1: %2: %3 (%4 in the file, the window would show &quot;%5&quot;)</translation>
    </message>
    <message>
        <source>журнал обмена %1 не записан: %2</source>
        <translation>exchange log %1 not written: %2</translation>
    </message>
    <message>
        <source>журнал обмена %1 не открыт: %2</source>
        <translation>exchange log %1 not opened: %2</translation>
    </message>
    <message>
        <source>от %1 до %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>«%1» — не число: ожидаются цифры, как в поле окна (%2)</source>
        <translation>&quot;%1&quot; is not a number: digits expected, as in the window&apos;s field (%2)</translation>
    </message>
    <message>
        <source>ожидается 1 или 0 (да или нет)</source>
        <translation>1 or 0 expected (yes or no)</translation>
    </message>
    <message>
        <source>нет такого пункта; пункты: %1 (или номер пункта от 0 до %2)</source>
        <translation>no such item; the items: %1 (or the item&apos;s number from 0 to %2)</translation>
    </message>
    <message>
        <source>ожидаются ровно восемь шестнадцатеричных цифр, например 7F7F7F7F</source>
        <translation>exactly eight hexadecimal digits expected, e.g. 7F7F7F7F</translation>
    </message>
    <message>
        <source>поле только показывается, задать его нельзя</source>
        <translation>the field is shown only and cannot be set</translation>
    </message>
    <message>
        <source>--set %1: ожидается ПОЛЕ=ЗНАЧЕНИЕ, например Number_board=017</source>
        <translation>--set %1: FIELD=VALUE expected, e.g. Number_board=017</translation>
    </message>
    <message>
        <source>--set %1: нет поля «%2»; поля: %3</source>
        <translation>--set %1: no field &quot;%2&quot;; the fields: %3</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>ZR57CTL_PORT: шаблон портов «%1» не соответствует ни одному устройству</source>
        <translation>ZR57CTL_PORT: the port pattern &quot;%1&quot; matches no device</translation>
    </message>
    <message>
        <source>Поля: %1 (Freq только показывается). zr57ctl show ФАЙЛ показывает их с подписями окна. ФАЙЛ «-» — файл настроек из стандартного ввода.</source>
        <translation>Fields: %1 (Freq is shown only). zr57ctl show FILE shows them with the window&apos;s labels. FILE &quot;-&quot; is a settings file from standard input.</translation>
    </message>
    <message>
        <source>Использование: zr57ctl КОМАНДА [КЛЮЧИ]
Настройка модулей ЖР57 через адаптер UX40 из командной строки: на
производстве, в сервисных сценариях, для многих модулей сразу.

Команды:
  info -p ПОРТ             подключиться, показать версию ПО, поддержку
                           CAN2.0B и измеренную частоту, отключиться
  read -p ПОРТ [-o ФАЙЛ]   прочитать настройки модуля и показать их, как
                           окно, или записать в файл настроек (.z57)
  write -p ПОРТ ФАЙЛ [--set ПОЛЕ=ЗНАЧЕНИЕ]... [--verify] [--store]
                           передать в модуль настройки из файла
  write ФАЙЛ --plan ПЛАН.csv [--verify] [--store]
                           то же с собственными значениями каждого порта
  reset -p ПОРТ            сброс модуля
  store -p ПОРТ            сохранить текущую настройку модуля в
                           энергонезависимой памяти
  show ФАЙЛ [--set ...]    показать файл настроек, как окно
  diff A B                 поля, в которых различаются A и B (файл или
                           port:ПОРТ)
  monitor -p ПОРТ [--count N] [--csv]
                           измеренная частота при каждом опросе (два раза
                           в секунду), до Ctrl+C или N строк
  ports [--json]           последовательные порты этой машины: устройство,
                           постоянное имя (/dev/serial/by-id/...), описание,
                           изготовитель, серийный номер, VID:PID и можно ли
                           открыть порт сейчас (порт при этом не
                           открывается)

Ключи:
  -p, --port ПОРТ          порт: путь устройства (/dev/ttyUSB0,
                           /dev/serial/by-id/...) или COM1..COM4, как в
                           окне (ZR57_COM1..4, иначе ttyUSB, ttyACM, ttyS),
                           или адрес сервера последовательных портов в
                           сети: tcp://ХОСТ:ПОРТ (байты как есть) или
                           rfc2217://ХОСТ:ПОРТ (Telnet с управлением
                           линией: 19200 бит/с, 8N1 задаёт zr57ctl).
                           Без -p — порт из переменной ZR57CTL_PORT.
                           Ключ повторяется; шаблон в кавычках
                           (&apos;/dev/ttyUSB*&apos;) даёт все подходящие порты.
                           Все порты работают одновременно; порты
                           обрабатываются и выводятся в естественном
                           порядке (ttyUSB2 раньше ttyUSB10), и при
                           нескольких портах каждая строка вывода
                           начинается с порта.
  -o, --output ФАЙЛ        read: записать настройки в файл (к имени без
                           «.z57» оно добавляется); с несколькими портами —
                           папка, файлы в ней называются по портам
                           (ttyUSB0.z57; порты с одинаковым концом пути —
                           по последним частям пути: by-id_usb-...z57;
                           сетевые — tcp_ХОСТ_ПОРТ.z57, rfc2217_ХОСТ_ПОРТ.z57);
                           «-» — в стандартный вывод (один порт)
  --set ПОЛЕ=ЗНАЧЕНИЕ      изменить одно поле перед записью; ЗНАЧЕНИЕ — то,
                           что вводится в это поле окна, и проверяется по
                           правилам окна:
                             число: 017 или 17 (Number_board), 0.5 или 00.5
                             (Time_out_interf); флажок: 1/0, да/нет, yes/no;
                             список: текст пункта (RS485_rate=9600,
                             LED_bright=Макс.) или его номер, считая с 0;
                             код индикатора: ровно 8 шестнадцатеричных цифр;
                           имя поля — в любом регистре (number_board)
  --plan ПЛАН.csv          write: свои значения для каждого порта. CSV
                           (UTF-8 с BOM или без, или Windows-1251;
                           разделитель «,» или «;»): заголовок «port» и
                           имена полей, затем строка на порт — порт и
                           значения, как в --set. Все строки проверяются
                           до открытия портов (код 2 с номером строки и
                           полем). Без -p — все порты плана; с -p — только
                           они, и у каждого должна быть строка. --set
                           действует на все порты (но не на поля плана).
  --dry-run                write: подключиться, прочитать модуль и
                           показать, что изменила бы запись, ничего не
                           записывая; код 3, если что-то изменилось бы
  --verify                 после записи прочитать модуль и сравнить байт
                           в байт с записанным (кроме байтов частоты)
  --store                  затем сохранить настройки в энергонезависимой
                           памяти модуля
  --count N                monitor: остановиться после N значений
  --csv                    monitor: строки для электронной таблицы
  --json                   вывод в JSON: по объекту на порт с одними и теми
                           же ключами при любом исходе (ok, status, error —
                           код для программ: no_answer, module_not_found,
                           port_busy, ...; message — текст; null, где
                           значение неизвестно); monitor — ещё по объекту
                           на значение; поля настроек называются как в
                           записи (Number_board, RS485_adres, ...)
  --report ФАЙЛ            дописать в файл по строке JSON на порт: time,
                           host, port, device, serial (адаптера, если
                           известен), command, version, fields (записанные
                           значения), verified, stored, error, message,
                           attempts. Файл блокируется: несколько zr57ctl
                           могут писать в него одновременно. Отчёт, который
                           не удалось записать, — код 1 (после работы с
                           модулями)
  --retries N              повторить всю операцию порта с подключения
                           до N раз после отказа линии (нет ответа, ответ
                           не подходит, порт пропал, модуль не обнаружен);
                           ошибка адаптера и расхождение --verify не
                           повторяются. Каждая попытка — в --trace и
                           --report
  --timeout МС             сколько ждать ответа (по умолчанию 1000, как
                           окно)
  -q, --quiet              выводить только неудачи
  --trace ФАЙЛ             журнал обмена: каждый кадр и событие связи с
                           временем, портом, байтами и их смыслом;
                           «-» — в stderr
  --lang ЯЗЫК              язык вывода: ru (по умолчанию) или en; без него —
                           язык из переменной ZR57_LANG. Ключи и коды --json
                           и заголовки --csv от языка не зависят
  -h, --help               эта справка
  -V, --version            версия программы

%1

Вопросы окна («Выполнить передачу параметров...?») считаются
подтверждёнными самой командой.

Ctrl+C, SIGTERM и SIGHUP завершают каждый порт, как «Отключить»:
программа дожидается ответа, который модуль ещё должен (не дольше
тайм-аута связи), отправляет запрос отключения и закрывает порт; строка
порта говорит, что могло дойти до модуля («прервано: образ отправлен,
подтверждение не получено»). Второе Ctrl+C закрывает порты сразу.

Код завершения: 0 — выполнено; 1 — ошибка модуля или линии хотя бы на
одном порту (в том числе неудачное чтение при --verify) или вывод не
записан; 2 — ошибка в командной строке или негодный файл (повреждён,
значение, которое окно не примет, неверный --set, нет папки для -o) —
до открытия портов; 3 — с --verify модуль прочитан целиком и в нём
найдено другое, diff нашёл различие или запись с --dry-run изменила бы
модуль;
128+номер сигнала — прервано (130 — Ctrl+C, 143 — SIGTERM, 129 —
SIGHUP); если читатель вывода закрылся (monitor | head), порты
закрываются и программа завершается, как по SIGPIPE.

Пример: восемь модулей на линии, у каждого свой номер и адрес
(fixtures.csv: «port;Number_board;RS485_adres», затем
«/dev/ttyUSB0;017;21» и так далее), с отчётом и повторами:
  zr57ctl write line.z57 --plan fixtures.csv --verify --store \
    --retries 2 --report line-report.jsonl
Один модуль: zr57ctl write -p /dev/ttyUSB0 line.z57 --set Number_board=017 --verify
</source>
        <translation>Usage: zr57ctl COMMAND [OPTIONS]
Set up ZR57 modules through the UX40 adapter from the command line: in
production, in service scripts, for many modules at once.

Commands:
  info -p PORT             connect, show the firmware version, CAN2.0B
                           support and the measured frequency, disconnect
  read -p PORT [-o FILE]   read the module&apos;s settings and show them as the
                           window does, or write them to a settings file (.z57)
  write -p PORT FILE [--set FIELD=VALUE]... [--verify] [--store]
                           write the settings of the file into the module
  write FILE --plan PLAN.csv [--verify] [--store]
                           the same with each port&apos;s own values
  reset -p PORT            reset the module
  store -p PORT            store the module&apos;s current settings in
                           non-volatile memory
  show FILE [--set ...]    show a settings file as the window does
  diff A B                 the fields in which A and B differ (a file or
                           port:PORT)
  monitor -p PORT [--count N] [--csv]
                           the measured frequency at every poll (twice a
                           second), until Ctrl+C or N lines
  ports [--json]           the serial ports of this machine: device,
                           persistent name (/dev/serial/by-id/...), description,
                           manufacturer, serial number, VID:PID and whether
                           the port can be opened now (the port is not
                           opened for it)

Options:
  -p, --port PORT          port: a device path (/dev/ttyUSB0,
                           /dev/serial/by-id/...) or COM1..COM4 as in the
                           window (ZR57_COM1..4, else ttyUSB, ttyACM, ttyS),
                           or the address of a serial device server on the
                           network: tcp://HOST:PORT (bytes as they are) or
                           rfc2217://HOST:PORT (Telnet with line control:
                           zr57ctl sets 19200 bit/s, 8N1).
                           Without -p, the port of the variable ZR57CTL_PORT.
                           The option repeats; a pattern in quotes
                           (&apos;/dev/ttyUSB*&apos;) gives every port that matches.
                           All ports work at the same time; ports are
                           handled and printed in natural order (ttyUSB2
                           before ttyUSB10), and with several ports every
                           line of output starts with its port.
  -o, --output FILE        read: write the settings to a file (&quot;.z57&quot; is
                           added to a name without it); with several ports,
                           a folder whose files are named after the ports
                           (ttyUSB0.z57; ports whose paths end alike, after
                           the last parts of their paths: by-id_usb-...z57;
                           network ports tcp_HOST_PORT.z57, rfc2217_HOST_PORT.z57);
                           &quot;-&quot; for standard output (one port)
  --set FIELD=VALUE        change one field before writing; VALUE is what
                           is typed into that field of the window, checked
                           by the window&apos;s rules:
                             number: 017 or 17 (Number_board), 0.5 or 00.5
                             (Time_out_interf); check box: 1/0 or yes/no;
                             list: the item&apos;s text in either language
                             (RS485_rate=9600, LED_bright=Max.) or its number
                             counted from 0;
                             display pattern: exactly 8 hexadecimal digits;
                           the field&apos;s name in any letter case (number_board)
  --plan PLAN.csv          write: each port&apos;s own values. CSV (UTF-8 with
                           or without BOM, or Windows-1251; separator &quot;,&quot;
                           or &quot;;&quot;): a header &quot;port&quot; and field names, then a
                           line per port, the port and its values as for
                           --set. Every line is checked before any port is
                           opened (status 2 with the line&apos;s number and
                           field). Without -p, every port of the plan; with
                           -p, those only, and each must have a line. --set
                           applies to every port (but not to the plan&apos;s
                           fields).
  --dry-run                write: connect, read the module and show what
                           the write would change, writing nothing; status
                           3 if anything would change
  --verify                 after the write, read the module and compare it
                           byte by byte with what was written (but for the
                           frequency&apos;s bytes)
  --store                  then store the settings in the module&apos;s
                           non-volatile memory
  --count N                monitor: stop after N values
  --csv                    monitor: lines for a spreadsheet
  --json                   output in JSON: an object per port with the same
                           keys whatever the outcome (ok, status, error, a
                           code for programs: no_answer, module_not_found,
                           port_busy, ...; message, the text; null where a
                           value is not known); monitor also an object per
                           value; the settings&apos; fields are named as in the
                           record (Number_board, RS485_adres, ...)
  --report FILE            append a line of JSON per port to the file: time,
                           host, port, device, serial (the adapter&apos;s, when
                           known), command, version, fields (the values
                           written), verified, stored, error, message,
                           attempts. The file is locked: several zr57ctl
                           may write to it at the same time. A report that
                           could not be written gives status 1 (after the
                           work with the modules)
  --retries N              repeat the port&apos;s whole operation from the
                           connection up to N times after a line failure
                           (no answer, a reply that does not fit, the port
                           gone, the module not found); an adapter error
                           and a --verify difference are not repeated. Every
                           attempt goes to --trace and --report
  --timeout MS             how long to wait for a reply (1000 by default,
                           as the window)
  -q, --quiet              print failures only
  --trace FILE             exchange log: every frame and event of the link
                           with its time, port, bytes and meaning;
                           &quot;-&quot; for stderr
  --lang LANG              language of the output: ru (the default) or en;
                           without it, that of the variable ZR57_LANG. The
                           --json keys and codes and the --csv headers do
                           not depend on the language
  -h, --help               this help
  -V, --version            the program&apos;s version

%1

The window&apos;s questions (&quot;Write the settings into the ZR57 module?&quot;) count
as answered yes by the command itself.

Ctrl+C, SIGTERM and SIGHUP end every port as &quot;Disconnect&quot; does: the
program waits for a reply the module still owes (no longer than the link&apos;s
time-out), sends the disconnect request and closes the port; the port&apos;s
line says what may have reached the module (&quot;interrupted: image sent, no
confirmation received&quot;). A second Ctrl+C closes the ports at once.

Exit status: 0 done; 1 a module or line error on at least one port
(a failed read for --verify included) or output not written; 2 an error
in the command line or an unusable file (damaged, a value the window would
not take, a wrong --set, no folder for -o), before any port is opened;
3 --verify read the whole module and found something else, diff found a
difference or write --dry-run would change the module; 128+signal number
interrupted (130 Ctrl+C, 143 SIGTERM, 129 SIGHUP); when the reader of the
output has closed (monitor | head), the ports are closed and the program
ends as on SIGPIPE.

Example: eight modules on a line, each with its own number and address
(fixtures.csv: &quot;port;Number_board;RS485_adres&quot;, then
&quot;/dev/ttyUSB0;017;21&quot; and so on), with a report and retries:
  zr57ctl write line.z57 --plan fixtures.csv --verify --store \
    --retries 2 --report line-report.jsonl
One module: zr57ctl write -p /dev/ttyUSB0 line.z57 --set Number_board=017 --verify
</translation>
    </message>
    <message>
        <source>%1: это книга электронной таблицы (xlsx, ods, xls), а не текст CSV: сохраните лист как CSV (разделитель «,» или «;»)</source>
        <translation>%1: this is a spreadsheet workbook (xlsx, ods, xls), not CSV text: save the sheet as CSV (separator &quot;,&quot; or &quot;;&quot;)</translation>
    </message>
    <message>
        <source>%1: строка %2: порт %3 уже задан в строке %4 как %5 (это одно устройство)</source>
        <translation>%1: row %2: port %3 is already given in row %4 as %5 (one device)</translation>
    </message>
    <message>
        <source>не последовательный порт (не терминал)</source>
        <translation>not a serial port (not a terminal)</translation>
    </message>
    <message>
        <source>%1 — не последовательный порт (не терминал)</source>
        <translation>%1 is not a serial port (not a terminal)</translation>
    </message>
    <message>
        <source>частота не получена %1 раза подряд: %2</source>
        <translation>no frequency %1 times in a row: %2</translation>
    </message>
    <message>
        <source>отчёт %1 не открыть для дописывания: %2</source>
        <translation>report %1 cannot be opened for appending: %2</translation>
    </message>
    <message>
        <source>отчёт %1 не записан: %2 (нет строк портов %3)</source>
        <translation>report %1 not written: %2 (no lines for the ports %3)</translation>
    </message>
    <message>
        <source>отчёт %1 занят другой программой: жду до %2 с (Ctrl+C — не ждать)</source>
        <translation>report %1 is held by another program: waiting up to %2 s (Ctrl+C: do not wait)</translation>
    </message>
    <message>
        <source>другая программа держит его дольше %1 с</source>
        <translation>another program holds it longer than %1 s</translation>
    </message>
    <message>
        <source>ожидание прервано</source>
        <translation>the wait was cut short</translation>
    </message>
    <message>
        <source>после точки в этом поле знаков не больше %1 (%2)</source>
        <translation>this field takes at most %1 digits after the point (%2)</translation>
    </message>
</context>
</TS>
