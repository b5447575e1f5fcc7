<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>Lumora</name>
    <message>
        <location filename="../src/app/analysis/analysisdialogs.cpp"/>
        <source>統計書き出しファイル</source>
        <translation>Statistics Output File</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/analysisdialogs.cpp"/>
        <source>JPEG 画像 (*.jpg *.jpeg);;PNG 画像 (*.png);;すべてのファイル (*)</source>
        <translation>JPEG images (*.jpg *.jpeg);;PNG images (*.png);;All files (*)</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/documentinfo.cpp"/>
        <source>選択文字列の文書情報</source>
        <translation>Document information of the selection</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>項目（単語）</source>
        <translation> items (words)</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>項目（単語逆引き）</source>
        <translation> items (words, reverse)</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>項目（固有名詞類）</source>
        <translation> items (proper nouns)</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>項目（固有名詞類逆引き）</source>
        <translation> items (proper nouns, reverse)</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>単語リスト作成中...</source>
        <translation>Making the word list...</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>単語逆引きリスト作成中...</source>
        <translation>Making the reverse word list...</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>固有名詞類リスト作成中...</source>
        <translation>Making the proper noun list...</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>固有名詞類逆引きリスト作成中...</source>
        <translation>Making the reverse proper noun list...</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>文章解析(&amp;K)</source>
        <translation>Analy&amp;ze</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>畳み込み</source>
        <translation>Fold</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>リスト(&amp;L)</source>
        <translation>&amp;List</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>次(&amp;N)</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>前(&amp;B)</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>統計</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>単語(&amp;O)</source>
        <translation>W&amp;ords</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>単語逆引き(&amp;P)</source>
        <translation>Words Re&amp;verse</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>固有名詞類(&amp;Q)</source>
        <translation>Proper Nouns (&amp;Q)</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>固名類逆引き(&amp;M)</source>
        <translation>Proper Nouns Reverse (&amp;M)</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>リストからクイック検索</source>
        <translation>Quick search from the list</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>選択範囲をコピー（&amp;C）</source>
        <translation>&amp;Copy Selection</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>すべての列をコピー(&amp;M)</source>
        <translation>Copy All Colu&amp;mns</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>統計情報も出力する(&amp;T)</source>
        <translation>Also Write S&amp;tatistics</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>初出項目のみリストアップ(&amp;L)</source>
        <translation>&amp;List First Occurrences Only</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>文章を単語と固有名詞類に分解して一覧にする</source>
        <translation>Break the text into words and proper nouns and list them</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>キーワードを文書の先へ検索</source>
        <translation>Search the keyword forward in the document</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>キーワードを文書の前へ検索</source>
        <translation>Search the keyword backward in the document</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>一覧の頻度情報を表計算ファイルに書き出す</source>
        <translation>Write the list's frequencies to a spreadsheet file</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>文章解析中...</source>
        <translation>Analyzing the text...</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>解析を中断しました</source>
        <translation>Analysis stopped</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>データなし</source>
        <translation>No data</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>解析終了</source>
        <translation>Analysis finished</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>項目/</source>
        <translation> items/</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>読み込めなかったバイト</source>
        <translation>unreadable bytes</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>「%1」</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>xls (Excel 2.1) 形式では表せない文字が %1 文字あります（最初は%2）。&#xd;すべての文字を残すには、ファイル名の拡張子を .xlsx にしてください。&#xd;表せない文字を「?」に置き換えて書き出しますか？</source>
        <translation>The xls (Excel 2.1) format cannot hold %1 characters (the first is %2).&#xd;To keep every character, give the file name the extension .xlsx.&#xd;Write the file with those characters replaced by "?"?</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/instantindexpanel.cpp"/>
        <source>インスタントインデックス</source>
        <translation>Instant Index</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/quickmap.cpp"/>
        <source>クイック検索</source>
        <translation>Quick Search</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/quickmap.cpp"/>
        <source>クイック検索の語</source>
        <translation>Quick search word</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/quickmap.cpp"/>
        <source>選択文字列：</source>
        <translation>Selection: </translation>
    </message>
    <message>
        <location filename="../src/app/analysis/repsetting.cpp"/>
        <source>統計書き出しファイルの設定</source>
        <translation>Statistics Output File Settings</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/repsetting.cpp"/>
        <source>書き出しファイル名：</source>
        <translation>Output file name:</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/repsetting.cpp"/>
        <source>書き出しファイルを選ぶ</source>
        <translation>Choose the output file</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/repsetting.cpp"/>
        <source>書き出し項目：</source>
        <translation>Output list:</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/repsetting.cpp"/>
        <source>単語通常順</source>
        <translation>Words</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/repsetting.cpp"/>
        <source>単語逆引き順</source>
        <translation>Words, reverse</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/repsetting.cpp"/>
        <source>固有名詞類通常順</source>
        <translation>Proper nouns</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/repsetting.cpp"/>
        <source>固有名詞逆引き順</source>
        <translation>Proper nouns, reverse</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/repsetting.cpp"/>
        <source>初出項目のみリストアップ</source>
        <translation>List first occurrences only</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/repsetting.h"/>
        <source>xlsxファイル|*.xlsx|xlsファイル (Excel 2.1)|*.xls|csvファイル|*.csv|すべてのファイル|*.*</source>
        <translation>xlsx files|*.xlsx|xls files (Excel 2.1)|*.xls|csv files|*.csv|All files|*.*</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/sonarpanel.cpp"/>
        <source>凡例</source>
        <translation>Legend</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/sonarpanel.cpp"/>
        <source>点の色の意味（前の出現からの間隔）を帯に書き込む</source>
        <translation>Explain the dot colours (the gap since the previous hit) in the caption band</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/sonarpanel.cpp"/>
        <source>密</source>
        <translation>Close</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/sonarpanel.cpp"/>
        <source>やや密</source>
        <translation>Nearer</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/sonarpanel.cpp"/>
        <source>平均</source>
        <translation>Average</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/sonarpanel.cpp"/>
        <source>疎</source>
        <translation>Far</translation>
    </message>
    <message>
        <location filename="../src/app/analysis/sonarpanel.cpp"/>
        <source>&#xd;を保存できませんでした。</source>
        <translation>&#xd;could not be saved.</translation>
    </message>
    <message>
        <location filename="../src/app/commands/calendardialog.cpp"/>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../src/app/commands/editcommands.cpp"/>
        <source>ブックマーク（%1）</source>
        <translation>Bookmark (%1)</translation>
    </message>
    <message>
        <location filename="../src/app/commands/editcommands.cpp"/>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <location filename="../src/app/commands/editcommands.cpp"/>
        <source>やり直し(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <location filename="../src/app/commands/editcommands.cpp"/>
        <source>切り取り(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <location filename="../src/app/commands/editcommands.cpp"/>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <location filename="../src/app/commands/editcommands.cpp"/>
        <source>貼り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <location filename="../src/app/commands/editcommands.cpp"/>
        <source>Box貼り付け(&amp;B)</source>
        <translation>&amp;Box Paste</translation>
    </message>
    <message>
        <location filename="../src/app/commands/editcommands.cpp"/>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <location filename="../src/app/commands/editcommands.cpp"/>
        <source>すべて選択(&amp;A)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <location filename="../src/app/commands/editcommands.cpp"/>
        <source>Box選択モード(&amp;K)</source>
        <translation>Box Selection Mode (&amp;K)</translation>
    </message>
    <message>
        <location filename="../src/app/commands/editcommands.cpp"/>
        <source>しおり設定(&amp;Y)</source>
        <translation>Set Bookmark (&amp;Y)</translation>
    </message>
    <message>
        <location filename="../src/app/commands/editcommands.cpp"/>
        <source>しおりにジャンプ(&amp;Z)</source>
        <translation>Jump to Bookmark (&amp;Z)</translation>
    </message>
    <message>
        <location filename="../src/app/commands/editcommands.cpp"/>
        <source>選択文字列でシェル起動</source>
        <translation>Open the Selection with the Desktop</translation>
    </message>
    <message>
        <location filename="../src/app/commands/editcommands.cpp"/>
        <source>文書情報(&amp;B)</source>
        <translation>Document &amp;Info</translation>
    </message>
    <message>
        <location filename="../src/app/commands/editcommands.cpp"/>
        <source>クリップボードに大きなデータが残っています。削除しますか</source>
        <translation>Large data remain on the clipboard. Clear them?</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolcommands.cpp"/>
        <source>「%1」の出力が大きすぎるため，途中で止めました。</source>
        <translation>The output of “%1” was too large and was stopped.</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolcommands.cpp"/>
        <source>「%1」の出力：</source>
        <translation>Output of “%1”:</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolcommands.cpp"/>
        <source>（終了コード %1）</source>
        <translation>(exit code %1)</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolcommands.cpp"/>
        <source>電卓が見つかりませんでした。
設定ファイルの [Setting] に Calculator=電卓のプログラム と書いてください。</source>
        <translation>No calculator was found.
Write Calculator=&lt;calculator program&gt; under [Setting] in the settings file.</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolcommands.cpp"/>
        <source>ルモラエディタには印刷機能がありません。
印刷できる文書ビューアやエディタを外部ツールに登録し，パラメータを "$Path$File" （ダブルクオーテーションで囲む）とすると，見たままの形で印刷できます。

文書ビューアのダウンロードページを表示しますか？</source>
        <translation>Lumora cannot print.
Register a document viewer or editor that can print as an external tool, with the parameter "$Path$File" (in double quotes), to print the text as you see it.

Show the download page of a document viewer?</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>外部１</source>
        <translation>Tool 1</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>外部２</source>
        <translation>Tool 2</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>外部３</source>
        <translation>Tool 3</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>外部４</source>
        <translation>Tool 4</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>外部５</source>
        <translation>Tool 5</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>外部６</source>
        <translation>Tool 6</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>外部７</source>
        <translation>Tool 7</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>外部ツールの設定</source>
        <translation>External Tools</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>表示名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>起動パス</source>
        <translation>Program</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>パラメータ</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>実行前に
上書き保存</source>
        <translation>Save before
running</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>出力</source>
        <translation>Output</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>例</source>
        <translation>Example</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>エディタ</source>
        <translation>Editor</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>※ファイル名，パス名は，ダブルクオーテーションで囲んでください。</source>
        <translation>Note: put file names and paths in double quotes.</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>パラメータに含めることができる記号［実行時に置換。文字をダブルクリックすると入力。］</source>
        <translation>Symbols for the parameters [replaced when run; double-click one to insert it]</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>選択文字列を&lt;"&gt;で囲む</source>
        <translation>Put the selection in &lt;"&gt;</translation>
    </message>
    <message>
        <location filename="../src/app/commands/toolset.cpp"/>
        <source>すべてのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <location filename="../src/app/common/commandsink.cpp"/>
        <source>しおり%1</source>
        <translation>Bookmark %1</translation>
    </message>
    <message>
        <location filename="../src/app/common/commandsink.cpp"/>
        <source>しおり%1に移動</source>
        <translation>Go to Bookmark %1</translation>
    </message>
    <message>
        <location filename="../src/app/common/commandsink.cpp"/>
        <source>外部ツール%1</source>
        <translation>External Tool %1</translation>
    </message>
    <message>
        <location filename="../src/app/common/dialogs.cpp"/>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <location filename="../src/app/common/dialogs.cpp"/>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location filename="../src/app/common/dialogs.cpp"/>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <location filename="../src/app/common/dialogs.cpp"/>
        <source>ルモラ</source>
        <translation>Lumora</translation>
    </message>
    <message>
        <location filename="../src/app/common/longjob.cpp"/>
        <source>メモリが足りないため，処理を最後まで行えませんでした。</source>
        <translation>There was not enough memory to finish the work.</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>すべてのファイル (*.*)|*.*|テキストファイル(*.txt)|*.txt|HTML文書(*.htm;*.html)|*.htm;*.html|アセンブラ関連(*.asm;*.inc)|*.asm;*.inc|C言語関連(*.c;*.cpp;*.h)|*.c;*.cpp;*.h|Java関連(*.java;*.h)|*.java;*.h|Delphi関連(*.pas;*.dpr)|*.pas;*.dpr|読み出し可能ファイル(*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr)|*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr</source>
        <translation>All files (*.*)|*.*|Text files (*.txt)|*.txt|HTML documents (*.htm;*.html)|*.htm;*.html|Assembler (*.asm;*.inc)|*.asm;*.inc|C/C++ (*.c;*.cpp;*.h)|*.c;*.cpp;*.h|Java (*.java;*.h)|*.java;*.h|Delphi (*.pas;*.dpr)|*.pas;*.dpr|Readable files (*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr)|*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>すべてのファイル (*.*)|*.*|テキストファイル(*.txt)|*.txt|HTML文書(*.htm;*.html)|*.htm;*.html|アセンブラ関連(*.asm;*.inc)|*.asm;*.inc|C言語関連(*.c;*.cpp;*.h)|*.c;*.cpp;*.h|Java関連(*.java;*.h)|*.java;*.h|Delphi関連(*.pas;*.dpr)|*.pas;*.dpr|読み出し可能ファイル(*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr;*.pl)|*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr;*.pl|Perl関連（*.pl）|*.pl</source>
        <translation>All files (*.*)|*.*|Text files (*.txt)|*.txt|HTML documents (*.htm;*.html)|*.htm;*.html|Assembler (*.asm;*.inc)|*.asm;*.inc|C/C++ (*.c;*.cpp;*.h)|*.c;*.cpp;*.h|Java (*.java;*.h)|*.java;*.h|Delphi (*.pas;*.dpr)|*.pas;*.dpr|Readable files (*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr;*.pl)|*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr;*.pl|Perl (*.pl)|*.pl</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>テキストファイル(*.txt)|*.txt|CSVファイル（*.csv）|*.csv|すべてのファイル (*.*)|*.*</source>
        <translation>Text files (*.txt)|*.txt|CSV files (*.csv)|*.csv|All files (*.*)|*.*</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>は通常のファイルではないため，開けません（フォルダー、デバイス、FIFO、ソケットなど）。</source>
        <translation>is not an ordinary file (a folder, device, FIFO or socket) and cannot be opened.</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>が見つかりません</source>
        <translation>was not found.</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>は読み込んでいる間に大きくなりました（ほかのプログラムが書き込んでいるようです）。読み込みを始めたときの大きさまでを読み込みました。</source>
        <translation>grew while it was being read (another program seems to be writing it). It was read up to the size it had when reading began.</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>はほかのルモラで開いています。&#xd;上書きしてもよろしいですか？</source>
        <translation>is open in another Lumora window.&#xd;Overwrite it anyway?</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>など</source>
        <translation> and others</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>保存する漢字コード（%1）では表せない文字が %2 文字あります（%3）。&#xd;</source>
        <translation>%2 characters cannot be written in the chosen character code (%1): %3.&#xd;</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>保存する漢字コード（%1）には半角カナがないため，半角カナ %2 文字は全角カナになります。&#xd;</source>
        <translation>The chosen character code (%1) has no half-width katakana: %2 half-width katakana will become full-width.&#xd;</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>全角カナにして保存しますか？</source>
        <translation>Save them as full-width katakana?</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>表せない文字を「?」に置き換えて保存しますか？</source>
        <translation>Save the characters that cannot be written as "?"?</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>を保存できませんでした。&#xd;読み取り専用になっているか，ファイル名が正しくありません。確認してください。</source>
        <translation>could not be saved.&#xd;The file may be read-only, or its name may be wrong. Please check.</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>&#xd;（</source>
        <translation>&#xd;(</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>）</source>
        <translation>)</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>現在の編集内容を保存しないで再読み込みします。よろしいですか？</source>
        <translation>Reload without saving the current changes?</translation>
    </message>
    <message>
        <location filename="../src/app/document/document.cpp"/>
        <source>編集しているファイルを保存しますか？</source>
        <translation>Save the file you are editing?</translation>
    </message>
    <message>
        <location filename="../src/app/document/documentdialogs.cpp"/>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../src/app/document/documentdialogs.cpp"/>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <location filename="../src/app/document/documentdialogs.cpp"/>
        <source>PDF に書き出し</source>
        <translation>Export to PDF</translation>
    </message>
    <message>
        <location filename="../src/app/document/documentdialogs.cpp"/>
        <source>PDFファイル (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <location filename="../src/app/document/importcommands.cpp"/>
        <source>HTMLからのインポート</source>
        <translation>Import from HTML</translation>
    </message>
    <message>
        <location filename="../src/app/document/importcommands.cpp"/>
        <source>HTML文書(*.htm;*.html)|*.htm;*.html</source>
        <translation>HTML documents (*.htm;*.html)|*.htm;*.html</translation>
    </message>
    <message>
        <location filename="../src/app/document/importcommands.cpp"/>
        <source>Microsoft Word文書からのインポート</source>
        <translation>Import from a Microsoft Word document</translation>
    </message>
    <message>
        <location filename="../src/app/document/importcommands.cpp"/>
        <source>ワード文書(*.doc)|*.doc</source>
        <translation>Word documents (*.doc)|*.doc</translation>
    </message>
    <message>
        <location filename="../src/app/document/importcommands.cpp"/>
        <source>リッチテキスト文書からのインポート</source>
        <translation>Import from a rich text document</translation>
    </message>
    <message>
        <location filename="../src/app/document/importcommands.cpp"/>
        <source>リッチテキスト文書(*.wri;*.rtf)|*.wri;*.rtf</source>
        <translation>Rich text documents (*.wri;*.rtf)|*.wri;*.rtf</translation>
    </message>
    <message>
        <location filename="../src/app/document/printing.cpp"/>
        <source>レイアウト</source>
        <translation>Layout</translation>
    </message>
    <message>
        <location filename="../src/app/document/printing.cpp"/>
        <source>ページの幅で折り返す</source>
        <translation>Wrap at the page width</translation>
    </message>
    <message>
        <location filename="../src/app/document/printing.cpp"/>
        <source>エディタの桁数（%1桁）で折り返す</source>
        <translation>Wrap at the editor's column (%1 columns)</translation>
    </message>
    <message>
        <location filename="../src/app/document/printing.cpp"/>
        <source>行番号を印刷する</source>
        <translation>Print line numbers</translation>
    </message>
    <message>
        <location filename="../src/app/document/printing.cpp"/>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <location filename="../src/app/document/printing.cpp"/>
        <source>印刷プレビュー</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <location filename="../src/app/document/printing.cpp"/>
        <source>使い方: lumora --print-to-pdf OUT.pdf [--wrap N] [--font-size PT] FILE</source>
        <translation>usage: lumora --print-to-pdf OUT.pdf [--wrap N] [--font-size PT] FILE</translation>
    </message>
    <message>
        <location filename="../src/app/document/printing.cpp"/>
        <source> には正の数を指定します
</source>
        <translation> needs a positive number
</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>漢字コード/改行コード指定保存</source>
        <translation>Save with Character Code and Line End</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>漢字コード</source>
        <translation>Character Code</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>Shift-JIS（一般的なテキストファイル形式）</source>
        <translation>Shift-JIS (the usual text file format)</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>JIS（インターネットで標準的）</source>
        <translation>JIS (standard on the Internet)</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>EUC（UNIXマシンで一般的）</source>
        <translation>EUC (common on UNIX machines)</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>Unicode(LE)（ユニコード，リトルエンディアン）</source>
        <translation>Unicode (LE) (little endian)</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>UTF-8(Unicode Transformation Format,漢字は１文字３バイト)</source>
        <translation>UTF-8 (Unicode Transformation Format, 3 bytes per kanji)</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>UTF-8（BOMなし，Linuxで一般的）</source>
        <translation>UTF-8 without BOM (usual on Linux)</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>改行コード</source>
        <translation>Line End</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>CR+LF（ウィンドウズの通常ファイル）</source>
        <translation>CR+LF (usual on Windows)</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>CRコードのみ</source>
        <translation>CR only</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>LFコードのみ</source>
        <translation>LF only</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>上書き保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>名前を付けて保存(&amp;N)</source>
        <translation>Save As (&amp;N)</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>現在のファイル設定</source>
        <translation>Current File Settings</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>漢字コード：</source>
        <translation>Character code:</translation>
    </message>
    <message>
        <location filename="../src/app/document/savefileoption.cpp"/>
        <source>改行：</source>
        <translation>Line end:</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/batchlookuppanel.cpp"/>
        <source>検索語貼り付け(&amp;P)</source>
        <translation>&amp;Paste Search Words</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/batchlookuppanel.cpp"/>
        <source>一括検索(&amp;R)</source>
        <translation>&amp;Run Batch Search</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/batchlookuppanel.cpp"/>
        <source>クリア(&amp;D)</source>
        <translation>Clear (&amp;D)</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/batchlookuppanel.cpp"/>
        <source>クリア(&amp;C)</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/batchlookuppanel.cpp"/>
        <source>前方検索</source>
        <translation>Prefix search</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/batchlookuppanel.cpp"/>
        <source>単語</source>
        <translation>Word</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/batchlookuppanel.cpp"/>
        <source>レベル</source>
        <translation>Level</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/batchlookuppanel.cpp"/>
        <source>分割線</source>
        <translation>Divider</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/batchlookuppanel.cpp"/>
        <source>訳語</source>
        <translation>Translation</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/batchlookuppanel.cpp"/>
        <source>訳例</source>
        <translation>Example</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/batchlookuppanel.cpp"/>
        <source>辞書一括検索を中断しました。</source>
        <translation>Batch dictionary search stopped.</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/batchlookuppanel.cpp"/>
        <source>一括辞書検索</source>
        <translation>Batch Dictionary Search</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/batchlookuppanel.h"/>
        <source>PDIC（パーソナルディクショナリー）の中から一括して検索します。</source>
        <translation>Searches a PDIC (Personal Dictionary) for many words at once.</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/codepanel.cpp"/>
        <source>選択文字列</source>
        <translation>Selection</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/codepanel.cpp"/>
        <source>選択文字列（%1文字）</source>
        <translation>Selection (%1 characters)</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/codepanel.cpp"/>
        <source>コード</source>
        <translation>Code</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/dictionarypanel.cpp"/>
        <source>前方</source>
        <translation>Prefix</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/dictionarypanel.cpp"/>
        <source>最適語</source>
        <translation>Best match</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/dictionarypanel.cpp"/>
        <source>クリップボード連動</source>
        <translation>Follow the clipboard</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/dictionarypanel.cpp"/>
        <source>辞書の索引を作成中: </source>
        <translation>Indexing the dictionary: </translation>
    </message>
    <message>
        <location filename="../src/app/langtools/dictionarypanel.cpp"/>
        <source>辞書の索引を作成しました。</source>
        <translation>The dictionary index has been made.</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/dictionarypanel.cpp"/>
        <source>メモリが足りないため，辞書を引けませんでした。</source>
        <translation>There was not enough memory to look the word up.</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/dictionarypanel.cpp"/>
        <source>辞書</source>
        <translation>Dictionary</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/internetsearch.cpp"/>
        <source>サーチエンジンの登録が正しくない行が %1 行あります。最初の %2 行は次のとおりです。</source>
        <translation>%1 lines of the search engine list are not valid entries. The first %2 are:</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/kanjipanel.cpp"/>
        <source>漢字</source>
        <translation>Kanji</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/kanjipanel.cpp"/>
        <source>読みに変換</source>
        <translation>To Reading</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/kanjipanel.cpp"/>
        <source>漢字に変換</source>
        <translation>To Kanji</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/kanjipanel.cpp"/>
        <source>kanjidic による漢字の情報（音訓・意味・画数・学年・JIS・Unicode）</source>
        <translation>What kanjidic says of each kanji (readings, meanings, strokes, grade, JIS, Unicode)</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/kanjipanel.cpp"/>
        <source>音</source>
        <translation>On</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/kanjipanel.cpp"/>
        <source>訓</source>
        <translation>Kun</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/kanjipanel.cpp"/>
        <source>名乗り</source>
        <translation>Names</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/kanjipanel.cpp"/>
        <source>意味</source>
        <translation>Meanings</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/kanjipanel.cpp"/>
        <source>画数</source>
        <translation>Strokes</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/kanjipanel.cpp"/>
        <source>学年</source>
        <translation>Grade</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/kanjipanel.cpp"/>
        <source>小学校</source>
        <translation>primary school year </translation>
    </message>
    <message>
        <location filename="../src/app/langtools/kanjipanel.cpp"/>
        <source>常用（中学校以上）</source>
        <translation>jōyō (secondary school)</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/kanjipanel.cpp"/>
        <source>人名用</source>
        <translation>for names</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/kanjipanel.cpp"/>
        <source>（漢字がありません）</source>
        <translation>(no kanji)</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/kanjipanel.cpp"/>
        <source>入力メソッドのツールを起動できませんでした。</source>
        <translation>The input method tool could not be started.</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/selectionrouter.cpp"/>
        <source>漢字などをHTTP文字列に</source>
        <translation>Kanji etc. to HTTP Encoding</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/selectionrouter.cpp"/>
        <source>HTTP文字列を通常文字列に</source>
        <translation>HTTP Encoding to Plain Text</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/shellcommands.cpp"/>
        <source>日本語と英語の文章を分析するテキストエディタ「ルモラエディタ」を紹介します。</source>
        <translation>Let me introduce "Lumora Editor", a text editor that analyzes Japanese and English text.</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/shellcommands.cpp"/>
        <source>語彙頻度分析，語群探知機，マルチ漢字コードKWIC/Grep，PDIC一括検索，インターネット検索。</source>
        <translation>Word frequency analysis, word group sonar, multi-code KWIC/Grep, PDIC batch search, Internet search.</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/shellcommands.cpp"/>
        <source>目にやさしい，文字サイズ可変。各種色分けが破綻しない，背景色の“切り替え”。</source>
        <translation>Easy on the eyes, variable text size. Colour schemes that never clash, with switchable backgrounds.</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/shellcommands.cpp"/>
        <source>ホームページ：</source>
        <translation>Home page: </translation>
    </message>
    <message>
        <location filename="../src/app/langtools/shellcommands.cpp"/>
        <source>ダウンロード：</source>
        <translation>Download: </translation>
    </message>
    <message>
        <location filename="../src/app/langtools/shellcommands.cpp"/>
        <source>ルモラエディタ</source>
        <translation>Lumora Editor</translation>
    </message>
    <message>
        <location filename="../src/app/langtools/shellcommands.h"/>
        <source>ブラウザのパスが設定されていません。［ツール-&gt;全般の設定-&gt;ブラウザの設定］で設定してください。</source>
        <translation>The browser's path is not set. Set it in [Tools-&gt;General Settings-&gt;Browsers].</translation>
    </message>
    <message>
        <location filename="../src/app/main.cpp"/>
        <source>使い方: lumora [/J=n | /JL=n | /JE] [ファイル]
ファイル（または空の文書）をウィンドウで開きます。ほかのルモラが表示しているファイルは，そのルモラを前面に出します。
  /J=n    表示行 n にカーソルを置く
  /JL=n   ファイルの n 行目にカーソルを置く
  /JE     文章の最後にカーソルを置く
  --help  この説明を表示して終わる
オプションは / でも - でも書け，大文字小文字を区別しません。
lumora --print-to-pdf OUT.pdf [--wrap N] [--font-size PT] ファイル
  ウィンドウを開かずに，印刷するページを PDF に書き出す
</source>
        <translation>Usage: lumora [/J=n | /JL=n | /JE] [FILE]
Opens FILE (or an empty document) in a window. A file that another Lumora shows brings that Lumora to the front.
  /J=n    put the caret on display row n
  /JL=n   put the caret on line n of the file
  /JE     put the caret at the end of the text
  --help  print this and exit
Options may be written with / or -, in any case.
lumora --print-to-pdf OUT.pdf [--wrap N] [--font-size PT] FILE
  writes the printed pages to a PDF without opening a window
</translation>
    </message>
    <message>
        <location filename="../src/app/main.cpp"/>
        <source>lumora: 同梱のファイルが見つかりません: %1
</source>
        <translation>lumora: a shipped file is missing: %1
</translation>
    </message>
    <message>
        <location filename="../src/app/search/capturepanel.cpp"/>
        <source>【語群捕捉機能について】&#xd;語群捕捉とは，エディタ内の文章を，語群ファイルのキーワードで&#xd;連続検索する機能です。&#xd;&#xd;語群ファイルとは，CSV（カンマ区切り）形式のファイルです。&#xd;“漢字校正語群ファイル”やご自分の“速読キーワード語群ファイル”などを作成してください。&#xd;形式：（テキストファイル）&#xd;"キーワード（正規表現可）","情報１","情報２"&#xd;という行が並んでいるファイルを作成してください。&#xd;カンマは半角です。&#xd;&#xd;【正規表現について】&#xd;単なるキーワードだけでなく，正規表現による複雑な語群捕捉が可能です。&#xd;使用できる正規表現には，以下のようなものがあります。&#xd;&#xd;\n 改行コード（これは，一つのみ指定可能です。）&#xd;\t タブ&#xd;.（ピリオド）  任意の１文字&#xd;^（キャレット）  文頭にマッチ。&#xd;$  文末にマッチ。&#xd;[] 括弧内の文字のどれかにマッチ。（[0-9０-９] で，半角，全角の数字１文字にマッチします。）&#xd;[^（キャレット）]  括弧内の文字以外にマッチ。（た[^ま]ご で，"たんご"にはヒットしますが，"たまご"にはヒットしません。&#xd;A|B  AまたはBにマッチします。&#xd;A* ０回以上の繰り返し。（AAAA などにマッチします。Aがなくてもマッチ。）&#xd;A+ １回以上の繰り返し。（AAAA などにマッチします。Aがなければマッチしません。）&#xd;A? は，Aがある場合とない場合にマッチ。&#xd;(abc)+ は，abc と，abcabc, abcabcabc, ... にマッチ。&#xd;(X|) は，X?と同じ意味になります。&#xd;&#xd;★画面サイズを変更した時には，行数を合わせるために捕捉し直してください。&#xd;★詳しくは，正規表現の解説書などをご覧ください。&#xd;★スペース，カンマ，引用符が含まれる場合は，ダブルクオーテーションで囲んでください。&#xd;&#xd;</source>
        <translation>[About word list capture]&#xd;Word list capture searches the text in the editor for every keyword&#xd;of a word list file, one after another.&#xd;&#xd;A word list file is a CSV (comma-separated) file.&#xd;Make, for example, a “kanji proofreading word list” or your own “speed-reading keyword list”.&#xd;Format: (a text file)&#xd;a file of lines such as&#xd;"keyword (regular expression allowed)","info 1","info 2"&#xd;Use ASCII commas.&#xd;&#xd;[About regular expressions]&#xd;Besides plain keywords, regular expressions allow complex captures.&#xd;You can use regular expressions such as these:&#xd;&#xd;\n line break (only one may be given)&#xd;\t tab&#xd;.  (period)  any one character&#xd;^  (caret)  matches at the start of a line&#xd;$  matches at the end of a line&#xd;[] matches any one of the characters in the brackets ([0-9０-９] matches one ASCII or full-width digit)&#xd;[^ ]  matches any character not in the brackets (た[^ま]ご finds "たんご" but not "たまご")&#xd;A|B  matches A or B&#xd;A*  zero or more repeats (matches AAAA and so on; also matches without A)&#xd;A+  one or more repeats (matches AAAA and so on; no match without A)&#xd;A?  matches with or without A&#xd;(abc)+  matches abc, abcabc, abcabcabc, ...&#xd;(X|)  means the same as X?&#xd;&#xd;* After resizing the window, capture again so that the line numbers match.&#xd;* For details, see a guide to regular expressions.&#xd;* Put keywords that contain spaces, commas or quotes in double quotes.&#xd;&#xd;</translation>
    </message>
    <message>
        <location filename="../src/app/search/capturepanel.cpp"/>
        <source>スタート(&amp;R)</source>
        <translation>Sta&amp;rt</translation>
    </message>
    <message>
        <location filename="../src/app/search/capturepanel.cpp"/>
        <source>中断</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location filename="../src/app/search/capturepanel.cpp"/>
        <source>語群ファイル：</source>
        <translation>Word group file:</translation>
    </message>
    <message>
        <location filename="../src/app/search/capturepanel.cpp"/>
        <source>語群ファイルを選ぶ</source>
        <translation>Choose a word list file</translation>
    </message>
    <message>
        <location filename="../src/app/search/capturepanel.cpp"/>
        <source>文書内 語群捕捉</source>
        <translation>Word Group Capture</translation>
    </message>
    <message>
        <location filename="../src/app/search/capturepanel.h"/>
        <source>語群ファイルの中にかかれているキーワードをすべて検索，一覧表示します。（正規表現も可。）</source>
        <translation>Finds every keyword of the word list file and lists the hits (regular expressions allowed).</translation>
    </message>
    <message>
        <location filename="../src/app/search/filegreppanel.cpp"/>
        <source>検索語：</source>
        <translation>Search for:</translation>
    </message>
    <message>
        <location filename="../src/app/search/filegreppanel.cpp"/>
        <source>検索対象フォルダ/ファイル：</source>
        <translation>Folder/file to search:</translation>
    </message>
    <message>
        <location filename="../src/app/search/filegreppanel.cpp"/>
        <source>サブディレクトリ</source>
        <translation>Subfolders</translation>
    </message>
    <message>
        <location filename="../src/app/search/filegreppanel.cpp"/>
        <source>KWIC（中央配列）</source>
        <translation>KWIC (centred)</translation>
    </message>
    <message>
        <location filename="../src/app/search/filegreppanel.cpp"/>
        <source>Grep（行すべて）</source>
        <translation>Grep (whole lines)</translation>
    </message>
    <message>
        <location filename="../src/app/search/filegreppanel.cpp"/>
        <source>結果：</source>
        <translation>Results:</translation>
    </message>
    <message>
        <location filename="../src/app/search/filegreppanel.cpp"/>
        <source>≪</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <location filename="../src/app/search/filegreppanel.cpp"/>
        <source>≫</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <location filename="../src/app/search/filegreppanel.cpp"/>
        <source>≪≪≪≪</source>
        <translation>&lt;&lt;&lt;&lt;</translation>
    </message>
    <message>
        <location filename="../src/app/search/filegreppanel.cpp"/>
        <source>ファイルマスク：</source>
        <translation>File mask:</translation>
    </message>
    <message>
        <location filename="../src/app/search/filegreppanel.cpp"/>
        <source>キーワード前：</source>
        <translation>Before keyword:</translation>
    </message>
    <message>
        <location filename="../src/app/search/filegreppanel.cpp"/>
        <source>括弧：</source>
        <translation>Brackets:</translation>
    </message>
    <message>
        <location filename="../src/app/search/filegreppanel.cpp"/>
        <source>ワード文書とリッチテキストはエディタで開けません。</source>
        <translation>Word and rich text documents cannot be opened in the editor.</translation>
    </message>
    <message>
        <location filename="../src/app/search/filegreppanel.cpp"/>
        <source>ファイル横断検索</source>
        <translation>Cross-File Search</translation>
    </message>
    <message>
        <location filename="../src/app/search/filegreppanel.h"/>
        <source>あるキーワードの含まれている文章をすべてリストアップします。（正規表現も可。）</source>
        <translation>Lists every passage that contains a keyword (regular expressions allowed).</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>置換</source>
        <translation>Replace</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>検索</source>
        <translation>Find</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>検索する文字列(&amp;T):</source>
        <translation>Find &amp;what:</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source> ｵﾌﾟｼｮﾝ </source>
        <translation> Options </translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>大/小文字の区別(&amp;C)</source>
        <translation>Match &amp;case</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>単語単位で探す(&amp;W)</source>
        <translation>Whole &amp;words only</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>全角・半角を区別しない(&amp;Z)</source>
        <translation>Ignore Full/Half Width (&amp;Z)</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>改行・スペースを無視(&amp;L)</source>
        <translation>Ignore &amp;Line Breaks and Spaces</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source> 検索方向 </source>
        <translation> Direction </translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>後方(&amp;B)</source>
        <translation>&amp;Backward</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>前方(&amp;D)</source>
        <translation>Forwar&amp;d</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>置換える文字列(&amp;R):</source>
        <translation>Replace wit&amp;h:</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>置換え動作の確認(&amp;P)</source>
        <translation>Confirm each re&amp;placement</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>すべて置換(&amp;A)</source>
        <translation>Replace &amp;All</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>検索文字列  ' </source>
        <translation>Search text  ' </translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source> '&#xd;
は見つかりませんでした。</source>
        <translation> '&#xd;
was not found.</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>  を</source>
        <translation>  → replace with:</translation>
    </message>
    <message>
        <location filename="../src/app/search/findreplace.cpp"/>
        <source>  に 置き換えますか？</source>
        <translation>  ?</translation>
    </message>
    <message>
        <location filename="../src/app/search/searchdialogs.h"/>
        <source>語群ファイル(*.txt;*.csv)|*.txt;*.csv</source>
        <translation>Word list files (*.txt;*.csv)|*.txt;*.csv</translation>
    </message>
    <message>
        <location filename="../src/app/search/searchdialogs.h"/>
        <source>検索フォルダ／ファイルの選択</source>
        <translation>Choose the folder/file to search</translation>
    </message>
    <message>
        <location filename="../src/app/settings/colourcommands.cpp"/>
        <source>色設定ファイル（huebox）が見つかりません。</source>
        <translation>The colour settings program (huebox) was not found.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/colourcommands.cpp"/>
        <source>&#xd;
を起動できません。</source>
        <translation>&#xd;
cannot be started.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/colourcommands.cpp"/>
        <source>フォントがFixedSysになっています。変更してください。</source>
        <translation>The font is FixedSys. Please change it.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/colourcommands.cpp"/>
        <source>フォント:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>すべてのファイル(*)|*</source>
        <translation>All files (*)|*</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>編集設定</source>
        <translation>Editing</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>横方向の矢印キーで，行頭から上の行の行末，行末から次の行の行頭へカーソルが移動します。</source>
        <translation>The horizontal arrow keys move the cursor from the start of a line to the end of the line above, and from the end of a line to the start of the next.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>オートインデント(&amp;I)</source>
        <translation>Auto &amp;Indent</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>リターンキーを押すと，次の行頭に同じだけのスペースを挿入します。</source>
        <translation>Pressing Return inserts as many spaces at the start of the next line.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>起動時にIMEを起動する。(&amp;M)</source>
        <translation>Start the IME at Start-up (&amp;M)</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>最初から，漢字で入力する場合はチェックしてください。</source>
        <translation>Check this if you type in kanji from the start.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>タブインデント(&amp;T)</source>
        <translation>&amp;Tab Indent</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>オートインデントの時，タブを挿入します。</source>
        <translation>Auto indent inserts tabs.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>フリーカーソル(&amp;C)</source>
        <translation>Free &amp;Cursor</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>行末を越えて，カーソルを移動できます。</source>
        <translation>The cursor can move past the end of the line.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>フリーロウ(&amp;R)</source>
        <translation>Free &amp;Row</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>上下移動の時だけ，フリーカーソルになります。</source>
        <translation>Free cursor only when moving up and down.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>カーソル横位置を記憶(&amp;M)</source>
        <translation>Re&amp;member Cursor Column</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>上下移動の時に，カーソルの横の位置を記憶します。</source>
        <translation>Remembers the cursor's column when moving up and down.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>縦スクロールでカーソル保存(&amp;S)</source>
        <translation>Keep Cursor on Vertical &amp;Scroll</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>スクロールしても，カーソルが消えません。</source>
        <translation>The cursor does not vanish when scrolling.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>行頭から行末，行末から行頭の移動(&amp;G)</source>
        <translation>Wrap Cursor at Line Ends (&amp;G)</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>カーソルの横移動で，行末から下の行頭，行頭から上の行末へ移動します。</source>
        <translation>Moving the cursor sideways goes from the end of a line to the start of the next, and from the start to the end of the one above.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>改行の際，スペースを挿入してインデント(&amp;P)</source>
        <translation>Indent with S&amp;paces on Line Break</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>オートインデントがOnの場合，空白インデントを自動挿入します。</source>
        <translation>With auto indent on, inserts blank indentation automatically.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>行単位選択(&amp;Y)</source>
        <translation>Select Whole Lines (&amp;Y)</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>左端のレフトマージンでマウスの左ボタンを押すと，１行まとめて選択します。</source>
        <translation>Pressing the left mouse button in the left margin selects a whole line.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>タブをスペースに展開(&amp;B)</source>
        <translation>Expand Tabs to Spaces (&amp;B)</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>タブを入力すると，スペースに展開します。</source>
        <translation>Typed tabs are expanded into spaces.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>URL，メールアドレスクリック(&amp;U)</source>
        <translation>Click &amp;URLs and Mail Addresses</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>URLをクリックすると，そこに飛べるようになります。</source>
        <translation>Clicking a URL opens it.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>ホイールで１行ずつスクロール(&amp;H)</source>
        <translation>Wheel scrolls one row (&amp;H)</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>マウスホイールの１目盛りで１行スクロールします。チェックしないときはデスクトップの設定に従います。</source>
        <translation>One notch of the mouse wheel scrolls one row. Unchecked, the desktop's lines per notch apply.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>エディタの詳細設定(&amp;E)</source>
        <translation>&amp;Editor Details</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>（</source>
        <translation>(</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>文字に展開）</source>
        <translation> characters)</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>編集</source>
        <translation>Edit</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>ファイル設定</source>
        <translation>File Settings</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>バックアップファイルを作成する(&amp;B)</source>
        <translation>Create a &amp;Backup File</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>保存するときには，.bakという拡張子のついた，バックアップファイルを作成するようになります。</source>
        <translation>Saving creates a backup file with the extension .bak.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>ルモラエディタを通常使うエディタにする(&amp;K)</source>
        <translation>Make Lumora Editor the Default Editor (&amp;K)</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>拡張子が.txtのファイルは，ルモラエディタが開くようになります。</source>
        <translation>Files with the extension .txt open in Lumora Editor.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>ファイルマネージャーの右クリック-&gt;「送る」に追加</source>
        <translation>Add to "Send To" in the File Manager's Right-Click Menu</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>右クリック［送る］で，ルモラエディタが選択可能になります。</source>
        <translation>Lumora Editor can be chosen from [Send To] on right-click.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>ルモラエディタのショートカットをデスクトップに追加</source>
        <translation>Add a Lumora Editor Shortcut to the Desktop</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>ＰＣ画面に，ルモラエディタのスタートアイコンを作成</source>
        <translation>Creates a start icon for Lumora Editor on the desktop</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>.txt関連付け解除</source>
        <translation>Undo the .txt Association</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>.txtファイルを，元のアプリケーションに関連付けます。</source>
        <translation>Associates .txt files with their former application again.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>文字コード</source>
        <translation>Character Code</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>UTF-8を優先して文字コードを判定する(&amp;U)</source>
        <translation>Detect &amp;UTF-8 First</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>ファイル全体がUTF-8として読めるときはUTF-8として開きます。オフにすると，先頭の2049バイトで判定する従来の方法になります。</source>
        <translation>A file that reads as UTF-8 throughout is opened as UTF-8. When off, the classic rule decides from the first 2049 bytes.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>新しく作る文書を保存する漢字コードです。</source>
        <translation>The character code a new document is saved in.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>UTF-8（BOM付き）</source>
        <translation>UTF-8 with BOM</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>UTF-8（BOMなし）</source>
        <translation>UTF-8 without BOM</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>新しく作る文書を保存する改行コードです。</source>
        <translation>The line end a new document is saved with.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>新規文書の漢字コード(&amp;N)</source>
        <translation>&amp;New Document Code</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>新規文書の改行コード(&amp;L)</source>
        <translation>New Document &amp;Line End</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>ワードラップを行なう(&amp;W)</source>
        <translation>&amp;Word Wrap</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>オプション</source>
        <translation>Options</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>改行文字は，前の行にぶらさげる（&amp;B）</source>
        <translation>Hang Line Breaks on the Previous Line (&amp;B)</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>改行だけの空白行ができなくします。</source>
        <translation>Prevents blank lines that hold only a line break.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>句読点は，前の行にぶらさげる(&amp;P)</source>
        <translation>Hang &amp;Punctuation on the Previous Line</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>句読点を前の行にぶら下げて表示します。</source>
        <translation>Shows punctuation hanging at the end of the previous line.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>折り返し位置の調整(&amp;O)</source>
        <translation>Adjust Wrap P&amp;osition</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>行末禁則文字，行頭禁則文字を考慮して折り返します。</source>
        <translation>Wraps with line-start and line-end prohibited characters in mind.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>ウィンドウ幅に合わせる(&amp;A)</source>
        <translation>Fit to the Window Width (&amp;A)</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>ウィンドウサイズにあわせて，折り返し文字数を調整します。</source>
        <translation>Adjusts the wrap width to the window size.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>英文ワードラップ(&amp;E)</source>
        <translation>&amp;English Word Wrap</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>英文のワードラップです。</source>
        <translation>Word wrap for English text.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>ワードラップ</source>
        <translation>Word Wrap</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>語句分解エンジン</source>
        <translation>Word Breaking Engine</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>文章が選択されている時，</source>
        <translation>When text is selected,</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>常に，文章全体を分解する。</source>
        <translation>always break up the whole text.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>選択部分のみ分解する。</source>
        <translation>break up only the selection.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>IEのパス</source>
        <translation>Path of IE</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>NetScapeのパス</source>
        <translation>Path of Netscape</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>ブラウザの設定</source>
        <translation>Browsers</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>内蔵辞書のファイル（EDICT，英辞郎テキスト，PDIC 1行テキスト）。上から順に引きます。</source>
        <translation>The built-in dictionary's files (EDICT, EIJIRO text, PDIC one-line text), looked up from the top down.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>辞書ファイル。上にあるものから順に引きます。</source>
        <translation>Dictionary files, looked up from the top down.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>追加(&amp;A)...</source>
        <translation>&amp;Add...</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>辞書ファイルを選んで一覧の最後に加えます。</source>
        <translation>Chooses a dictionary file and adds it at the end of the list.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>削除(&amp;R)</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>選んだ辞書を一覧から外します（ファイルは消しません）。</source>
        <translation>Takes the chosen dictionary off the list (the file stays).</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>上へ(&amp;U)</source>
        <translation>&amp;Up</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>選んだ辞書を先に引くようにします。</source>
        <translation>Looks the chosen dictionary up earlier.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>下へ(&amp;N)</source>
        <translation>Dow&amp;n</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>選んだ辞書を後に引くようにします。</source>
        <translation>Looks the chosen dictionary up later.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>空にすると，見つかった EDICT（/usr/share/edict/edict）を引きます。</source>
        <translation>When the list is empty, the EDICT found (/usr/share/edict/edict) is looked up.</translation>
    </message>
    <message>
        <location filename="../src/app/settings/formsetting.cpp"/>
        <source>設定の種類</source>
        <translation>Kind of setting</translation>
    </message>
    <message>
        <location filename="../src/app/settings/generalsetting.cpp"/>
        <source>エディタの各種設定変更</source>
        <translation>Change the editor's settings</translation>
    </message>
    <message>
        <location filename="../src/app/settings/shellintegration.cpp"/>
        <source> が応答しません。</source>
        <translation> is not responding.</translation>
    </message>
    <message>
        <location filename="../src/app/shell/aboutbox.cpp"/>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../src/app/shell/aboutbox.cpp"/>
        <source>プログラムソース分析・文章分析・校正・速読エディタ</source>
        <translation>Editor for program source analysis, text analysis, proofreading and speed reading</translation>
    </message>
    <message>
        <location filename="../src/app/shell/aboutbox.cpp"/>
        <source>ルモラ Editor</source>
        <translation>Lumora Editor</translation>
    </message>
    <message>
        <location filename="../src/app/shell/aboutbox.cpp"/>
        <source>ユーザー</source>
        <translation>User</translation>
    </message>
    <message>
        <location filename="../src/app/shell/aboutbox.cpp"/>
        <source>Iniファイルの所在</source>
        <translation>Ini file location</translation>
    </message>
    <message>
        <location filename="../src/app/shell/aboutbox.cpp"/>
        <source>物理メモリ&#x9;%1 KB
空き物理メモリ&#x9;%2 KB (%3 KB used)
ページングファイルの空きバイト&#x9;%4 KB</source>
        <translation>Physical memory&#x9;%1 KB
Free physical memory&#x9;%2 KB (%3 KB used)
Free swap space&#x9;%4 KB</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customizebars.cpp"/>
        <source>名前の変更</source>
        <translation>Rename</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customizebars.cpp"/>
        <source>名前(&amp;N):</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customizebars.cpp"/>
        <source>カスタマイズ</source>
        <translation>Customize</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customizebars.cpp"/>
        <source>メニューバー</source>
        <translation>Menu Bar</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customizebars.cpp"/>
        <source>ツールバー</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customizebars.cpp"/>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customizebars.cpp"/>
        <source>区切り線の追加</source>
        <translation>Add Separator</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customizebars.cpp"/>
        <source>新しいメニュー</source>
        <translation>New Menu</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customizebars.cpp"/>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customizebars.cpp"/>
        <source>分類</source>
        <translation>Categories</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customizebars.cpp"/>
        <source>コマンド</source>
        <translation>Commands</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customizebars.cpp"/>
        <source>分類(&amp;G):</source>
        <translation>Cate&amp;gories:</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customizebars.cpp"/>
        <source>コマンド(&amp;D):</source>
        <translation>Comman&amp;ds:</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customizebars.cpp"/>
        <source>コマンドをメニューバーかツールバーへドラッグしてください（Enter キーで選んだ項目の下に追加）。</source>
        <translation>Drag a command onto the menu bar or the toolbar (Enter adds it below the chosen item).</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customizebars.cpp"/>
        <source>区切り線</source>
        <translation>Separator</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customkeyboard.cpp"/>
        <source>キーボードの設定ファイルが壊れているか通常のファイルではないため，使いませんでした。&#xd;</source>
        <translation>The keyboard settings file is damaged or not an ordinary file, and was not used.&#xd;</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customkeyboard.cpp"/>
        <source>&#xd;既定のキー割り当てを使います。</source>
        <translation>&#xd;The default keys are used.</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customkeyboard.cpp"/>
        <source>キーボードの設定ファイルが壊れているため，使わずに別の名前で残しました。&#xd;</source>
        <translation>The keyboard settings file is damaged; it was not used and was kept under another name.&#xd;</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customkeyboard.cpp"/>
        <source>キーボードの設定ファイルで，一つのキーが二つ以上のコマンドに割り当てられていました。最初のコマンドに残し，次の割り当てを外しました。</source>
        <translation>The keyboard file gave one key to more than one command. The key stays with the first command; these assignments were dropped:</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customkeyboarddialog.cpp"/>
        <source>キーボードのユーザー設定</source>
        <translation>Customize Keyboard</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customkeyboarddialog.cpp"/>
        <source>ブックマーク</source>
        <translation>Bookmarks</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customkeyboarddialog.cpp"/>
        <source>現在の割り当て：</source>
        <translation>Currently assigned to:</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customkeyboarddialog.cpp"/>
        <source>割り当て(&amp;A)</source>
        <translation>&amp;Assign</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customkeyboarddialog.cpp"/>
        <source>分類(&amp;C):</source>
        <translation>&amp;Categories:</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customkeyboarddialog.cpp"/>
        <source>コマンド(&amp;O):</source>
        <translation>C&amp;ommands:</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customkeyboarddialog.cpp"/>
        <source>割り当てるキーを押してください(&amp;N):</source>
        <translation>Press &amp;new shortcut key:</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customkeyboarddialog.cpp"/>
        <source>現在のキー(&amp;U)</source>
        <translation>C&amp;urrent keys</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customkeyboarddialog.cpp"/>
        <source>定義済みリスト：</source>
        <translation>Defined lists:</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customkeyboarddialog.cpp"/>
        <source>説明</source>
        <translation>Description</translation>
    </message>
    <message>
        <location filename="../src/app/shell/customkeyboarddialog.cpp"/>
        <source>登録済みです。まず削除してください。</source>
        <translation>Already assigned. Remove it first.</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>本文</source>
        <translation>Text</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>辞書の訳</source>
        <translation>Dictionary translation</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>ファイル横断検索の結果</source>
        <translation>Cross-file search results</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>一括検索の語</source>
        <translation>Batch lookup words</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>一括検索の訳</source>
        <translation>Batch lookup translations</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>コードと辞書</source>
        <translation>Codes and dictionary</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>ツール</source>
        <translation>Tools</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>単語逆引き</source>
        <translation>Words, reversed</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>固有名詞類</source>
        <translation>Proper nouns</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>固名類逆引き</source>
        <translation>Proper nouns, reversed</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>検索対象フォルダ/ファイル</source>
        <translation>Folder/file to search</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>検索語</source>
        <translation>Search word</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>左括弧</source>
        <translation>Left bracket</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>右括弧</source>
        <translation>Right bracket</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>語群捕捉の結果</source>
        <translation>Word list capture results</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>辞書で引く語</source>
        <translation>Word to look up</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>読みを調べる漢字</source>
        <translation>Kanji to read</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>読み</source>
        <translation>Readings</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>漢字に変換するかきかた</source>
        <translation>Reading to convert to kanji</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>漢字の候補</source>
        <translation>Kanji candidates</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>ブラウザを起動できませんでした。&#xd;%1&#xd;&#xd;このアドレスを開くプログラムがありません。ブラウザをインストールしてデスクトップの既定のブラウザにするか，［ツール-&gt;全般の設定-&gt;ブラウザの設定］でブラウザのパスを設定してください。</source>
        <translation>No browser could be started.&#xd;%1&#xd;&#xd;No program opens this address. Install a browser and make it the desktop's default browser, or set a browser path under [Tools -&gt; General Settings -&gt; Browsers].</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>ほかのルモラと連絡するためのフォルダーを使えません。&#xd;</source>
        <translation>The folder used to talk to other Lumora windows cannot be used.&#xd;</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>&#xd;このルモラはほかのルモラと連絡できないため，同じファイルが二つのウィンドウで開かれることがあります。</source>
        <translation>&#xd;This Lumora cannot talk to the others, so the same file may be opened in two windows.</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>上書き</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>挿入</source>
        <translation>Insert</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source> 桁1：行1</source>
        <translation> Col 1 : Ln 1</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>無題.pdf</source>
        <translation>Untitled.pdf</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>ツールバー，メニューバーの設定を初期化し,履歴を消去しますか？</source>
        <translation>Reset the tool bar and menu bar and clear the history?</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>Iniファイルの読み込み</source>
        <translation>Reading the ini file</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>定型句ボタン，メニューの設定</source>
        <translation>Phrase buttons and menu</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>各種設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>ファイルのローディング中</source>
        <translation>Loading the file</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>各種色設定</source>
        <translation>Colour settings</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>サーチエンジンリスト設定</source>
        <translation>Search engine list</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>iniファイルより，実行ファイルのほうが日付が新しいようです。メニューを初期状態に戻しますか？&#xd;
（「はい」を推奨。手動でもＯＫ。最近使ったファイルのリストは消去されます。</source>
        <translation>The program is newer than the ini file. Reset the menus to their initial state?&#xd;
(Yes is recommended; you can also do it by hand. The list of recent files will be cleared.)</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>メニューの設定</source>
        <translation>Setting up the menus</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>メニューとツールバーの配置ファイルが壊れているため，初期状態の配置で起動しました。&#xd;</source>
        <translation>The file with the arrangement of the menus and the tool bar is damaged, so they start as built in.&#xd;</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>&#xd;元のファイルは次の名前で残してあります。&#xd;</source>
        <translation>&#xd;The damaged file was kept under this name:&#xd;</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>メニューとツールバーの配置を保存できませんでした。&#xd;</source>
        <translation>The arrangement of the menus and the tool bar could not be saved.&#xd;</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>ツールの出力を新しい文書にできませんでした。&#xd;</source>
        <translation>The tool's output could not be made a new document.&#xd;</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>新しいルモラを起動できませんでした。&#xd;</source>
        <translation>A new Lumora could not be started.&#xd;</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source> 桁%1：行%2</source>
        <translation> Col %1 : Ln %2</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>編集中のファイルが，ほかのアプリケーションで変更されました。&#xd;現在の変更を破棄して読み込み直しますか？</source>
        <translation>The file you are editing was changed by another application.&#xd;Discard your changes and reload it?</translation>
    </message>
    <message>
        <location filename="../src/app/shell/lumoraeditor.cpp"/>
        <source>編集中のファイルを保存しますか？</source>
        <translation>Save the file you are editing?</translation>
    </message>
    <message>
        <location filename="../src/app/shell/menulayout.cpp"/>
        <source>開きなおす</source>
        <translation>Reopen</translation>
    </message>
    <message>
        <location filename="../src/app/shell/menulayout.cpp"/>
        <source>起動中のルモラ</source>
        <translation>Running Lumoras</translation>
    </message>
    <message>
        <location filename="../src/app/shell/runningcopies.cpp"/>
        <source>このデスクトップではウィンドウを並べられません</source>
        <translation>This desktop does not let Lumora arrange windows</translation>
    </message>
    <message>
        <location filename="../src/huebox/colourbox.cpp"/>
        <source>その他の色...</source>
        <translation>Other Colours...</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>HTMLファイルの色分け設定</source>
        <translation>HTML File Colour Scheme</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>＆記号と同じ背景(&amp;R)</source>
        <translation>Same Background as Ampersand (&amp;R)</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>＆記号（アンパサンド）</source>
        <translation>Ampersand</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>コメント</source>
        <translation>Comment</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>メール</source>
        <translation>Mail</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>予約語</source>
        <translation>Reserved word</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>文字列</source>
        <translation>String</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>タグ（属性）</source>
        <translation>Tag (attribute)</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>タグ（属性値）</source>
        <translation>Tag (attribute value)</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>タグ（色）</source>
        <translation>Tag (colour)</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>タグ（エレメント）</source>
        <translation>Tag (element)</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>ＵＲＬ</source>
        <translation>URL</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>Delphi ファイルの色分け設定</source>
        <translation>Delphi File Colour Scheme</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>半角と同じ背景色(&amp;R)</source>
        <translation>Same Background as Single-Byte (&amp;R)</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>半角文字(Ank)</source>
        <translation>Single-byte characters (Ank)</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>アセンブラブロック</source>
        <translation>Assembler block</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>{囲み文字}(Brackets)</source>
        <translation>{Brackets}</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>囲み文字（**）</source>
        <translation>Brackets (**)</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>コメント記号</source>
        <translation>Comment symbol</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>半角カタカナ(DBCS)</source>
        <translation>Half-width katakana (DBCS)</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>数値(Int)</source>
        <translation>Number (Int)</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>予約語(Reserve)</source>
        <translation>Reserved word (Reserve)</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>文字列(Str)</source>
        <translation>String (Str)</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>記号(Symbol)</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>Perlファイルの色分け設定</source>
        <translation>Perl File Colour Scheme</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>半角文字</source>
        <translation>Single-byte characters</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>囲み記号（バック）</source>
        <translation>Back quotes</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>全角文字と半角カタカナ</source>
        <translation>Full-width characters and half-width katakana</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>囲み記号（ダブル）</source>
        <translation>Double quotes</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>ヒアドキュメント</source>
        <translation>Here document</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>数値</source>
        <translation>Number</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>引用</source>
        <translation>Quotation</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>パターンマッチと置き換え</source>
        <translation>Pattern match and substitution</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>変数</source>
        <translation>Variable</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>囲み記号（シングル）</source>
        <translation>Single quotes</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>記号</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>タグ属性</source>
        <translation>Tag attribute</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>タグ属性値</source>
        <translation>Tag attribute value</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>タグ要素</source>
        <translation>Tag element</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>C++/Cファイルの色分け設定</source>
        <translation>C++/C File Colour Scheme</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>囲み文字/**/</source>
        <translation>Comments /**/</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>プリプロセッサ</source>
        <translation>Preprocessor</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>太字(&amp;B)</source>
        <translation>&amp;Bold</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>斜体(&amp;I)</source>
        <translation>&amp;Italic</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>アンダーライン(&amp;U)</source>
        <translation>&amp;Underline</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>取り消し線(&amp;S)</source>
        <translation>&amp;Strikeout</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>初期値に戻す(&amp;R)</source>
        <translation>&amp;Reset</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>文字色：</source>
        <translation>Text colour:</translation>
    </message>
    <message>
        <location filename="../src/huebox/fountainframe.cpp"/>
        <source>背景色：</source>
        <translation>Background colour:</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxdialogs.cpp"/>
        <source>エディタ色設定</source>
        <translation>Editor Colour Settings</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>選択色：</source>
        <translation>Selection colour:</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>選択背景色：</source>
        <translation>Selection background:</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>ＵＲＬ：</source>
        <translation>URL:</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>メール：</source>
        <translation>Mail:</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>ＥＯＦマーク：</source>
        <translation>EOF mark:</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>リターンマーク：</source>
        <translation>Return mark:</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>アンダーライン：</source>
        <translation>Underline:</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>&#xd;
が見つかりません</source>
        <translation>&#xd;
was not found</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>&#xd;
は見本としては大きすぎます</source>
        <translation>&#xd;
is too large for a sample</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>&#xd;
を読み込めません</source>
        <translation>&#xd;
cannot be read</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>［標準］の設定</source>
        <translation>[Standard] Settings</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>［トワイライト］の設定</source>
        <translation>[Twilight] Settings</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>［ブルー］の設定</source>
        <translation>[Blue] Settings</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>初期状態に戻す(&amp;R)</source>
        <translation>&amp;Reset to Initial State</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>キャンセル(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>色分けの項目</source>
        <translation>Colour items</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>標準(&amp;H)</source>
        <translation>Standard (&amp;H)</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>トワイライト(&amp;T)</source>
        <translation>&amp;Twilight</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>ブルー(&amp;B)</source>
        <translation>&amp;Blue</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>標準設定</source>
        <translation>Standard Settings</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>個人用Iniファイルが通常のファイルではないため，読み込まずにデフォルト設定で起動しました。</source>
        <translation>The personal ini file is not an ordinary file; it was not read, and the default settings are used.</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>個人用Iniファイルがまだ作成されていません。デフォルト設定で起動しました。</source>
        <translation>No personal ini file has been created yet. Started with the default settings.</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>は通常のファイルではないため，読み込めません。</source>
        <translation>is not an ordinary file and cannot be read.</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>&#xd;
の次の色分けデータは壊れているため読み込めませんでした。色の設定されていない状態で始めます。</source>
        <translation>&#xd;
has colour scheme data that are damaged and could not be read. Starting with no colours set.</translation>
    </message>
    <message>
        <location filename="../src/huebox/hueboxform.cpp"/>
        <source>色の設定が変更されています。保存しますか？</source>
        <translation>The colour settings have changed. Save them?</translation>
    </message>
    <message>
        <location filename="../src/huebox/main.cpp"/>
        <source>huebox: 同梱のファイルが見つかりません: %1
</source>
        <translation>huebox: a shipped file is missing: %1
</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>背景色</source>
        <translation>Background</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>文字色</source>
        <translation>Text</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>選択文字色</source>
        <translation>Selected text</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>選択背景色</source>
        <translation>Selection background</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>メールアドレス</source>
        <translation>Mail address</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>EOFマーク</source>
        <translation>EOF mark</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>改行マーク</source>
        <translation>Line end mark</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>アンダーライン</source>
        <translation>Underline</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>エディタの詳細設定</source>
        <translation>Editor Details</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>フォント</source>
        <translation>Font</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>フォント名(&amp;F)</source>
        <translation>&amp;Font name</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>サイズ(&amp;S)</source>
        <translation>&amp;Size</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>ルーラーと行番号</source>
        <translation>Ruler and Line Numbers</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>ルーラーを表示(&amp;R)</source>
        <translation>Show the &amp;Ruler</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>レフトバーを表示(&amp;L)</source>
        <translation>Show the &amp;Left Bar</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>行番号を表示(&amp;N)</source>
        <translation>Show Line &amp;Numbers</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>表示行ごと</source>
        <translation>Per displayed row</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>改行ごと（実際の行）</source>
        <translation>Per line break (actual lines)</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>番号の数え方</source>
        <translation>Numbering</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>桁数</source>
        <translation>Digits</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>マーク</source>
        <translation>Marks</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>改行マーク(&amp;K)</source>
        <translation>Line End Mar&amp;k</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>EOFマーク(&amp;E)</source>
        <translation>&amp;EOF Mark</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>カーソル行アンダーライン(&amp;U)</source>
        <translation>&amp;Underline the Cursor Line</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>URLを強調(&amp;H)</source>
        <translation>Highlight URLs (&amp;H)</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>メールアドレスを強調(&amp;M)</source>
        <translation>Highlight &amp;Mail Addresses</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>間隔（ピクセル）</source>
        <translation>Spacing (pixels)</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>文字間</source>
        <translation>Between characters</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>行間</source>
        <translation>Between lines</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>左余白</source>
        <translation>Left margin</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>アンドゥの回数</source>
        <translation>Undo steps</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>表示</source>
        <translation>Display</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>色</source>
        <translation>Colours</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>ワードラップ(&amp;W)</source>
        <translation>&amp;Word Wrap</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>折り返し桁数</source>
        <translation>Wrap column</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>禁則処理(&amp;O)</source>
        <translation>Line Breaking Rules (&amp;O)</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>句読点のぶら下げ(&amp;P)</source>
        <translation>Hang &amp;Punctuation</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>改行マークのぶら下げ(&amp;B)</source>
        <translation>Hang Line End Marks (&amp;B)</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>折り返し</source>
        <translation>Wrapping</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>行頭から行末，行末から行頭へ移動</source>
        <translation>Wrap Cursor at Line Ends</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>フリーカーソル</source>
        <translation>Free Cursor</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>フリーロウ</source>
        <translation>Free Row</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>カーソル横位置を記憶</source>
        <translation>Remember Cursor Column</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>縦スクロールでカーソル保存</source>
        <translation>Keep Cursor on Vertical Scroll</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>オートインデント</source>
        <translation>Auto Indent</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>タブインデント</source>
        <translation>Tab Indent</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>スペースでインデント</source>
        <translation>Indent with Spaces</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>タブをスペースに展開</source>
        <translation>Expand Tabs to Spaces</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>タブ幅</source>
        <translation>Tab width</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>行単位選択</source>
        <translation>Select Whole Lines</translation>
    </message>
    <message>
        <location filename="../src/editor/view/teditorpropdialog.cpp"/>
        <source>カーソル</source>
        <translation>Cursor</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>ファイルが見つかりません。</source>
        <translation>The file was not found.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>アクセスが拒否されました。</source>
        <translation>Access was denied.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>フォルダーです。</source>
        <translation>It is a folder.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>ディスクの空き領域が足りません。</source>
        <translation>There is not enough disk space.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>ディスクの使用量の上限を超えました。</source>
        <translation>The disk quota is exceeded.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>ファイルが大きすぎます。</source>
        <translation>The file is too large.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>読み取り専用のファイルシステムです。</source>
        <translation>The file system is read-only.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>ファイル名が長すぎます。</source>
        <translation>The file name is too long.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>パスの途中がフォルダーではありません。</source>
        <translation>Part of the path is not a folder.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>シンボリックリンクが多すぎるか、循環しています。</source>
        <translation>Too many symbolic links, or a loop.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>読み書きのエラーが起きました。</source>
        <translation>A read or write error occurred.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>メモリが足りません。</source>
        <translation>Not enough memory.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>開いているファイルが多すぎます。</source>
        <translation>Too many files are open.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>エラー </source>
        <translation>Error </translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>を保存できませんでした。</source>
        <translation>could not be saved.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>は前回の保存が途中で止まっていたため、保存する前の内容に戻しました。</source>
        <translation> was being saved when the save was cut off; its content from before that save has been put back.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>は前回の保存が途中で止まっています。保存する前の内容は次のファイルに残っています：&#xd;</source>
        <translation> was being saved when the save was cut off. Its content from before that save is kept in this file:&#xd;</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>元の内容を控えるファイル（ジャーナル）を作れないため、上書きしませんでした。</source>
        <translation>No journal for the old content could be made, so the file was not overwritten.</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>前回中断された保存の元の内容が残っているため、上書きしませんでした：</source>
        <translation>The old content of an earlier save that was cut off is still kept, so the file was not overwritten: </translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.cpp"/>
        <source>書き込みの途中で失敗し、元の内容に戻せませんでした。元の内容は次のファイルに残っています：</source>
        <translation>Writing failed midway and the old content could not be put back. The old content is kept in this file: </translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.h"/>
        <source>通常のファイルではありません（デバイス、FIFO、ソケットなど）。</source>
        <translation>Not an ordinary file (a device, a FIFO, a socket or the like).</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.h"/>
        <source>読み取り専用になっています（書き込みの許可がありません）。</source>
        <translation>The file is read-only (there is no permission to write it).</translation>
    </message>
    <message>
        <location filename="../src/core/document/safewrite.h"/>
        <source>共有フォルダーにある他のユーザーのシンボリックリンクはたどりません。</source>
        <translation>A symbolic link of another user in a shared folder is not followed.</translation>
    </message>
    <message>
        <location filename="../src/core/document/marlfileunit.cpp"/>
        <source>を開けませんでした。</source>
        <translation>could not be opened.</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>全角に</source>
        <translation>To Full Width</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>選択文字を全角に変換</source>
        <translation>Convert the selection to full width</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>半角に</source>
        <translation>To Half Width</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>選択文字を半角に変換</source>
        <translation>Convert the selection to half width</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>ひらがなに</source>
        <translation>To Hiragana</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>選択文字をひらがなに変換</source>
        <translation>Convert the selection to hiragana</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>カタカナに</source>
        <translation>To Katakana</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>選択文字をかたかなに変換</source>
        <translation>Convert the selection to katakana</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>大文字に</source>
        <translation>To Upper Case</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>選択文字を大文字に変換</source>
        <translation>Convert the selection to upper case</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>小文字に</source>
        <translation>To Lower Case</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>選択文字を小文字に変換</source>
        <translation>Convert the selection to lower case</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>ひらがなを空白に</source>
        <translation>Hiragana to Spaces</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>速読用に，ひらがなを除去</source>
        <translation>For speed reading: remove hiragana</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>漢字を空白に</source>
        <translation>Kanji to Spaces</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>漢字のみ除去</source>
        <translation>Remove kanji only</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>複数空白を１文字空白に</source>
        <translation>Multiple Spaces to One</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>余分なスペースを除去</source>
        <translation>Remove extra spaces</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>スペースを改行に</source>
        <translation>Spaces to Line Breaks</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>スペースを改行にします。ソートすれば，一覧表。</source>
        <translation>Turns spaces into line breaks. Sort it, and you have a list.</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>複数改行をひとつの改行に</source>
        <translation>Multiple Line Breaks to One</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>連番</source>
        <translation>Numbering</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>各行頭に文字列追加</source>
        <translation>Add Text at Each Line Start</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>選択文字列行頭に追加</source>
        <translation>Add text at the start of the selected lines</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>追加文字列(http://www.など)</source>
        <translation>Text to add (http://www. etc.)</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>各行末に文字列追加</source>
        <translation>Add Text at Each Line End</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>選択文字列行末に追加</source>
        <translation>Add text at the end of the selected lines</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>追加文字列</source>
        <translation>Text to add</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>選択部分を並べ替え（ソート）</source>
        <translation>Sort the Selection</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>複数選択文字列を並べ替え</source>
        <translation>Sort the selected lines</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>同一内容連続行をまとめる</source>
        <translation>Merge Repeated Lines</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.cpp"/>
        <source>逆配列(鏡文字)に</source>
        <translation>Reverse (Mirror Text)</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.h"/>
        <source>変換</source>
        <translation>Convert</translation>
    </message>
    <message>
        <location filename="../src/core/commands/convertactions.h"/>
        <source>各種変換</source>
        <translation>Convert</translation>
    </message>
    <message>
        <location filename="../src/core/analysis/statexport.cpp"/>
        <source>Excel 2007 形式（.xlsx）を書き出すライブラリ（libxlsxwriter）を読み込めませんでした。</source>
        <translation>The library that writes the Excel 2007 format (.xlsx), libxlsxwriter, could not be loaded.</translation>
    </message>
    <message>
        <location filename="../src/core/analysis/statexport.cpp"/>
        <source>行数が多すぎて xlsx 形式では書き出せません（1048576 行まで）。</source>
        <translation>Too many rows for the xlsx format (1048576 rows at most).</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/batchlookup.h"/>
        <source>辞書一括検索が終了しました。</source>
        <translation>Batch dictionary search finished.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/dictlink.cpp"/>
        <source>PDIC（Personal Dictionary，作者 TaN 氏）互換の辞書が起動していません。内蔵辞書も使えません。&#xd;
内蔵辞書を使うには edict パッケージ（/usr/share/edict/edict）を入れるか，設定の「辞書」ページで辞書ファイル（EDICT，英辞郎テキスト，PDIC 1行テキスト）を指定してください。&#xd;
PDIC 互換の辞書プログラムを使うときは，先に起動しておいてください。</source>
        <translation>No PDIC-compatible dictionary (Personal Dictionary, by TaN) is running, and the built-in dictionary cannot be used.&#xd;
For the built-in dictionary, install the edict package (/usr/share/edict/edict) or name dictionary files (EDICT, EIJIRO text, PDIC one-line text) on the "Dictionaries" page of the settings.&#xd;
To use a PDIC-compatible dictionary program, start it first.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/dictlink.cpp"/>
        <source>を読み込むためのメモリが足りません。</source>
        <translation>cannot be read: not enough memory.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/dictlink.cpp"/>
        <source>&#xd;
（</source>
        <translation>&#xd;
(</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/dictlink.cpp"/>
        <source>辞書との通信に失敗しました。</source>
        <translation>Talking to the dictionary failed.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/dictwire.cpp"/>
        <source>辞書のソケットに接続できません。</source>
        <translation>Cannot connect to the dictionary's socket.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/dictwire.cpp"/>
        <source>辞書のソケットが別のユーザーのものです。</source>
        <translation>The dictionary's socket belongs to another user.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/dictwire.cpp"/>
        <source>辞書が会話を受け付けません。</source>
        <translation>The dictionary does not accept the conversation.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/dictwire.cpp"/>
        <source>辞書の応答がありません（時間切れ）。</source>
        <translation>The dictionary does not answer (timed out).</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/dictwire.cpp"/>
        <source>辞書の答えが大きすぎます。</source>
        <translation>The dictionary's answer is too large.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/dictwire.cpp"/>
        <source>辞書との接続が切れました。</source>
        <translation>The connection to the dictionary was lost.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/edict.cpp"/>
        <source>は壊れているか，テキストの辞書ではありません（制御文字を含んでいます）。</source>
        <translation>is damaged or not a text dictionary (it holds control characters).</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/edict.cpp"/>
        <source>は辞書ではありません（EDICT，英辞郎テキスト，PDIC 1行テキストのどの形式でもありません）。</source>
        <translation>is not a dictionary (neither EDICT, EIJIRO text nor PDIC one-line text).</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/edict.cpp"/>
        <source>辞書の索引作りを中断しました。</source>
        <translation>Building the dictionary index was stopped.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/edict.cpp"/>
        <source>は辞書として読めません。ファイルが壊れていないか確かめてください。</source>
        <translation>cannot be read as a dictionary. Check whether the file is damaged.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/edict.cpp"/>
        <source>として読めない行 </source>
        <translation> lines not readable: </translation>
    </message>
    <message>
        <location filename="../src/core/langtools/edict.cpp"/>
        <source>，最初の読めない行 </source>
        <translation>, the first at line </translation>
    </message>
    <message>
        <location filename="../src/core/langtools/edict.cpp"/>
        <source>は辞書として大きすぎます。</source>
        <translation>is too large for a dictionary.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/dictforms.cpp"/>
        <source>英辞郎テキスト</source>
        <translation>EIJIRO text</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/dictforms.cpp"/>
        <source>PDIC 1行テキスト</source>
        <translation>PDIC one-line text</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/kanjidic.cpp"/>
        <source>区点 </source>
        <translation>kuten </translation>
    </message>
    <message>
        <location filename="../src/core/langtools/kanjidic.cpp"/>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/kanjidic.cpp"/>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <location filename="../src/core/langtools/kanjidic.cpp"/>
        <source>&#xd;
　JIS </source>
        <translation>&#xd;
  JIS </translation>
    </message>
    <message>
        <location filename="../src/core/langtools/kanjidic.cpp"/>
        <source>&#xd;
　Unicode </source>
        <translation>&#xd;
  Unicode </translation>
    </message>
    <message>
        <location filename="../src/core/langtools/kanjidic.cpp"/>
        <source>　Unicode </source>
        <translation>  Unicode </translation>
    </message>
    <message>
        <location filename="../src/core/langtools/kanjidic.cpp"/>
        <source>漢字の情報（音訓・意味・画数・学年・コード）は kanjidic パッケージのファイルから読みます。</source>
        <translation>The kanji facts (readings, meanings, strokes, grade, codes) are read from the file of the kanjidic package.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/kanjidic.cpp"/>
        <source>が見つかりません。</source>
        <translation>was not found.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/kanjidic.cpp"/>
        <source>kanjidic パッケージを入れてください。</source>
        <translation>Install the kanjidic package.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/kanjidic.cpp"/>
        <source>はファイルではありません。</source>
        <translation>is not a file.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/kanjidic.cpp"/>
        <source>は kanjidic として大きすぎます。</source>
        <translation>is too large for kanjidic.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/kanjidic.cpp"/>
        <source>は kanjidic の形式ではありません。</source>
        <translation>is not in the kanjidic form.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>この mozc_tool には手書き文字入力がないため，使えません。Debian の mozc-utils-gui は手書きと文字パレットを含みません。</source>
        <translation>Not available: this mozc_tool has no handwriting pad. Debian's mozc-utils-gui comes without handwriting and the character palette.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>この mozc_tool には文字パレットがないため，使えません。Debian の mozc-utils-gui は手書きと文字パレットを含みません。</source>
        <translation>Not available: this mozc_tool has no character palette. Debian's mozc-utils-gui comes without handwriting and the character palette.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>Mozc の単語登録を開きます。選択した語（なければクリップボードの語）をクリップボードに置いて渡します。</source>
        <translation>Opens Mozc's word registration. The selected word (else the clipboard's) is handed over on the clipboard.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>この mozc_tool には単語登録がないため，使えません。</source>
        <translation>Not available: this mozc_tool has no word registration.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>Mozc のプロパティ（全般の設定）を開きます。</source>
        <translation>Opens Mozc's properties (general settings).</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>この mozc_tool にはプロパティの画面がないため，使えません。</source>
        <translation>Not available: this mozc_tool has no properties dialog.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>Mozc の辞書ツールを開きます。</source>
        <translation>Opens Mozc's dictionary tool.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>この mozc_tool には辞書ツールがないため，使えません。</source>
        <translation>Not available: this mozc_tool has no dictionary tool.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>Mozc の手書き文字入力を開きます。</source>
        <translation>Opens Mozc's handwriting pad.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>Mozc の文字パレットを開きます。</source>
        <translation>Opens Mozc's character palette.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>この機能は mozc-utils-gui パッケージの mozc_tool が開きます。mozc-utils-gui を入れると使えます。</source>
        <translation>This is opened by mozc_tool of the mozc-utils-gui package. Install mozc-utils-gui to use it.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>Mozc にはこの入力パッドに当たる機能がないため，使えません。</source>
        <translation>Not available: Mozc has nothing like this input pad.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>Mozc の入力パッド</source>
        <translation>Mozc's input pads</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>この mozc_tool には入力パッド（手書き，文字パレット）がないため，使えません。</source>
        <translation>Not available: this mozc_tool has no input pads (handwriting, character palette).</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>入力メソッドは fcitx5 ですが，fcitx5-remote が見つからないため，起動時にオンにできません。</source>
        <translation>The input method is fcitx5, but fcitx5-remote was not found, so it cannot be switched on at start-up.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>入力メソッドは IBus ですが，ibus コマンドが見つからないため，起動時にオンにできません。</source>
        <translation>The input method is IBus, but the ibus command was not found, so it cannot be switched on at start-up.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/imetools.cpp"/>
        <source>fcitx5 も IBus も動いていないため，起動時に入力メソッドをオンにできません。</source>
        <translation>Neither fcitx5 nor IBus is running, so the input method cannot be switched on at start-up.</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/shelltarget.cpp"/>
        <source>次の項目を開きますか？&#xd;
</source>
        <translation>Open the following item?&#xd;
</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/shelltarget.cpp"/>
        <source>&#xd;
（ウェブやメールのアドレスではありません）</source>
        <translation>&#xd;
(It is not a web or mail address.)</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/websearch.cpp"/>
        <source>サーチエンジン[</source>
        <translation>Search engine [</translation>
    </message>
    <message>
        <location filename="../src/core/langtools/websearch.cpp"/>
        <source>]の登録が正しくありません。</source>
        <translation>] is not registered correctly.</translation>
    </message>
    <message>
        <location filename="../src/core/settings/desktopintegration.h"/>
        <source>テキストファイルを，ルモラエディタに関連付けました。</source>
        <translation>Text files are now associated with Lumora Editor.</translation>
    </message>
    <message>
        <location filename="../src/core/settings/desktopintegration.h"/>
        <source>テキストファイルをルモラエディタに関連付けられませんでした。</source>
        <translation>Text files could not be associated with Lumora Editor.</translation>
    </message>
    <message>
        <location filename="../src/core/settings/desktopintegration.h"/>
        <source>.txtファイルを元のアプリケーションに関連付けました。[</source>
        <translation>.txt files are associated with their former application again. [</translation>
    </message>
    <message>
        <location filename="../src/core/settings/desktopintegration.h"/>
        <source>.txtファイルとルモラエディタの関連付けを解除しました。</source>
        <translation>.txt files are no longer associated with Lumora Editor.</translation>
    </message>
    <message>
        <location filename="../src/core/settings/desktopintegration.h"/>
        <source>.txtファイルは，ルモラエディタに関連付けられていません。</source>
        <translation>.txt files are not associated with Lumora Editor.</translation>
    </message>
    <message>
        <location filename="../src/core/settings/desktopintegration.h"/>
        <source>.txtファイルの関連付けを元に戻せませんでした。</source>
        <translation>The association of .txt files could not be undone.</translation>
    </message>
    <message>
        <location filename="../src/core/settings/desktopintegration.h"/>
        <source>xdg-mime が見つかりません。関連付けには xdg-utils が必要です。</source>
        <translation>xdg-mime was not found. Associating needs xdg-utils.</translation>
    </message>
    <message>
        <location filename="../src/core/settings/desktopintegration.h"/>
        <source>ショートカットを作成しました。</source>
        <translation>The shortcut was created.</translation>
    </message>
    <message>
        <location filename="../src/core/settings/desktopintegration.h"/>
        <source>デスクトップのフォルダーが見つかりません。</source>
        <translation>The desktop folder was not found.</translation>
    </message>
    <message>
        <location filename="../src/core/settings/desktopintegration.h"/>
        <source>「送る」に当たるメニューを持つファイルマネージャー（Nautilus，Nemo，Caja，Dolphin）が見つからないため，追加できませんでした。</source>
        <translation>No file manager with a "Send To" menu (Nautilus, Nemo, Caja, Dolphin) was found, so nothing was added.</translation>
    </message>
    <message>
        <location filename="../src/core/shell/profilefile.cpp"/>
        <source>読み込み中に入出力エラーが起きました。</source>
        <translation>An input/output error occurred while reading.</translation>
    </message>
    <message>
        <location filename="../src/core/shell/profilefile.cpp"/>
        <source>設定ファイルとしては大きすぎます。</source>
        <translation>It is too large for a settings file.</translation>
    </message>
    <message>
        <location filename="../src/core/shell/profilefile.cpp"/>
        <source>通常のファイルではありません。</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <location filename="../src/core/shell/profilefile.cpp"/>
        <source>設定ファイルを読み込めません。&#xd;</source>
        <translation>The settings file cannot be read.&#xd;</translation>
    </message>
    <message>
        <location filename="../src/core/shell/profilefile.cpp"/>
        <source>&#xd;既定の設定で起動し，この設定ファイルには書き込みません。</source>
        <translation>&#xd;Starting with the default settings; this settings file will not be written.</translation>
    </message>
    <message>
        <location filename="../src/core/shell/profilefile.cpp"/>
        <source>に書き込めません。ほかのルモラが設定ファイルを使い続けています。</source>
        <translation>cannot be written. Another Lumora keeps using the settings file.</translation>
    </message>
    <message>
        <location filename="../src/core/shell/profilefile.cpp"/>
        <source>を保存できませんでした。設定ファイルとしては大きすぎます。</source>
        <translation>could not be saved. It is too large for a settings file.</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>文字サイズ</source>
        <translation>Font Size</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>外部ツール</source>
        <translation>External Tools</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ウィンドウ</source>
        <translation>Window</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>定型句</source>
        <translation>Phrases</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>行番号</source>
        <translation>Line Numbers</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>カーソル移動</source>
        <translation>Cursor Movement</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>新規作成(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>新</source>
        <translation>N</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>開</source>
        <translation>O</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>開きなおす(&amp;R)</source>
        <translation>&amp;Reopen</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>履</source>
        <translation>R</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>マイドキュメントを開く(&amp;M)</source>
        <translation>Open &amp;My Documents...</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>最近使ったファイルを開く(&amp;R)</source>
        <translation>Open &amp;Recent File...</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>閉</source>
        <translation>C</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>保</source>
        <translation>S</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>名前を付けて保存(&amp;A)</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>名</source>
        <translation>A</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>漢字/改行コード指定保存</source>
        <translation>Save with Character Code and Line End...</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>コード指定再読み込み</source>
        <translation>Reload with Character Code</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>他形式からインポート</source>
        <translation>Import from Other Formats</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>入</source>
        <translation>I</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>HTML文書，ワード文書，リッチテキストフォーマット文書から，テキスト部分を抽出</source>
        <translation>Extract the text of HTML, Word and rich text documents</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ＨＴＭＬからインポート</source>
        <translation>Import from &amp;HTML</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>HTML文書のテキスト部分を文書の最後に追加</source>
        <translation>Add the text of an HTML document at the end</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ワード文書からインポート</source>
        <translation>Import from &amp;Word</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ワード文書のテキスト部分を文書の最後に追加</source>
        <translation>Add the text of a Word document at the end</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>リッチテキストからインポート</source>
        <translation>Import from &amp;Rich Text</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>リッチテキスト文書のテキスト部分を文書の最後に追加</source>
        <translation>Add the text of a rich text document at the end</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>印刷(&amp;P)…</source>
        <translation>&amp;Print…</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>刷</source>
        <translation>Pr</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>文書をエディタのレイアウトで印刷する</source>
        <translation>Print the document as the editor lays it out</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>印刷プレビュー(&amp;Q)…</source>
        <translation>Print Previe&amp;w…</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>印刷されるページを確かめる</source>
        <translation>Look at the pages before printing them</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>PDF に書き出し…</source>
        <translation>Export to PDF…</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>印刷と同じページをPDFファイルに書き出す</source>
        <translation>Write the printed pages to a PDF file</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>印</source>
        <translation>P</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>終</source>
        <translation>X</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>戻</source>
        <translation>U</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>やり直し</source>
        <translation>Redo</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>直</source>
        <translation>R</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>切</source>
        <translation>X</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>写</source>
        <translation>C</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>貼</source>
        <translation>V</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>Box貼り付け</source>
        <translation>Box Paste</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>削</source>
        <translation>D</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>Box選択モード</source>
        <translation>Box Selection Mode</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>文章をブロックで範囲指定する</source>
        <translation>Select the text as a rectangular block</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>すべて選択(&amp;Y)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>全</source>
        <translation>A</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>クリップボードのクリア</source>
        <translation>Clear the Clipboard</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>消</source>
        <translation>E</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ファイルパスをクリップボードにコピー(&amp;L)</source>
        <translation>Copy File Path to C&amp;lipboard</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>情</source>
        <translation>i</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>定</source>
        <translation>F</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>IMEパッド</source>
        <translation>IME Pad</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>IMEデフォルトパッド(&amp;D)</source>
        <translation>IME &amp;Default Pad</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>パ</source>
        <translation>P</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>IMEソフトキーボード(&amp;S)</source>
        <translation>IME &amp;Soft Keyboard</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>IME手書き(&amp;G)</source>
        <translation>IME Handwritin&amp;g</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>IME総画数(&amp;K)</source>
        <translation>IME Stro&amp;ke Count</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>IME部首(&amp;B)</source>
        <translation>IME Radicals (&amp;B)</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>IME文字一覧(&amp;M)</source>
        <translation>IME Character &amp;Map</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>IME音声入力(&amp;O)</source>
        <translation>IME V&amp;oice Input</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>検索(&amp;W)</source>
        <translation>Find... (&amp;W)</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>検</source>
        <translation>F</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>通常の文書検索</source>
        <translation>Find in the document</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>前方再検索(&amp;X)</source>
        <translation>Find Ne&amp;xt</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>設定したキーワードでさらに先を検索</source>
        <translation>Find the keyword further on</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>後方再検索(&amp;Y)</source>
        <translation>Find Previous (&amp;Y)</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>設定したキーワードで後方を再検索</source>
        <translation>Find the keyword backwards</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>置換(&amp;Z)</source>
        <translation>Replace... (&amp;Z)</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>置</source>
        <translation>R</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>キーワードの置換</source>
        <translation>Replace the keyword</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>キーワードを検索エンジンで検索</source>
        <translation>Search the keyword with a search engine</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>インスタントインデックス内のキーワードで検索</source>
        <translation>Search with the keyword in the instant index</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>インスタントインデックス：解析開始</source>
        <translation>Instant Index: Analyze</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>インスタントインデックス：次へ</source>
        <translation>Instant Index: Next</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>インスタントインデックス：前へ</source>
        <translation>Instant Index: Previous</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>インスタントインデックス：統計ファイル作成</source>
        <translation>Instant Index: Write Statistics File</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>コード／辞書パネルを表示(&amp;C)</source>
        <translation>Show &amp;Code/Dictionary Panel</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>コ</source>
        <translation>K</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ツールパネルを表示(&amp;T)</source>
        <translation>Show &amp;Tool Panel</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ツ</source>
        <translation>Y</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ステータスバーの表示</source>
        <translation>Show Status Bar</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>インスタントインデックスを表示(&amp;I)</source>
        <translation>Show &amp;Instant Index</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>索</source>
        <translation>L</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>文書内　語群捕捉を表示(&amp;G)</source>
        <translation>Show Word &amp;Group Capture</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>捕</source>
        <translation>W</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ファイル横断検索を表示(&amp;F)</source>
        <translation>Show &amp;File Search</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>横</source>
        <translation>G</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>一括辞書検索を表示(&amp;I)</source>
        <translation>Show Batch D&amp;ictionary Search</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>辞</source>
        <translation>B</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>行番号表示(&amp;L)</source>
        <translation>&amp;Line Numbers</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>文字サイズ(&amp;M)</source>
        <translation>Text Si&amp;ze</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>色分け設定(&amp;S)</source>
        <translation>Colour &amp;Scheme Settings</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>色分け表示</source>
        <translation>Colour Display</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>エディタの色(&amp;E)</source>
        <translation>&amp;Editor Colours</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>標準の色</source>
        <translation>Standard Colours</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>トワイライト</source>
        <translation>Twilight</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ブルー</source>
        <translation>Blue</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>大きくする(&amp;O)</source>
        <translation>Lar&amp;ger</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>大</source>
        <translation>+</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>小さくする（&amp;S)</source>
        <translation>&amp;Smaller</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>小</source>
        <translation>-</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>数値指定</source>
        <translation>Enter a Size</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>日</source>
        <translation>D</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>時</source>
        <translation>T</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>暦</source>
        <translation>M</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>改行を挿入</source>
        <translation>Insert Line Break</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>タブを挿入</source>
        <translation>Insert Tab</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>IME単語登録(&amp;T)</source>
        <translation>IME Word Regis&amp;tration</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>IME全般の設定(&amp;Z)</source>
        <translation>IME General Settings (&amp;Z)</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>IME辞書/漢字の設定(&amp;D)</source>
        <translation>IME &amp;Dictionary/Kanji Settings</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>電</source>
        <translation>=</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>IEで閲覧(&amp;I)</source>
        <translation>View in &amp;IE</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>Ｉ</source>
        <translation>I</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>現在のファイルを，インターネットエクスプローラーで表示</source>
        <translation>Show the current file in Internet Explorer</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>NEで閲覧(&amp;N)</source>
        <translation>View in &amp;NE</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>Ｎ</source>
        <translation>E</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>現在開いているファイルをネットスケープナビゲーターで表示</source>
        <translation>Show the current file in Netscape Navigator</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>全般の設定(&amp;Z)</source>
        <translation>General Settings (&amp;Z)</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>設</source>
        <translation>S</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>メニューのカスタマイズ(&amp;C)</source>
        <translation>&amp;Customize Menus</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>メニューを初期状態に戻す(&amp;R)</source>
        <translation>&amp;Reset Menus</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>キーボードのカスタマイズ(&amp;K)</source>
        <translation>Customize &amp;Keyboard</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>鍵</source>
        <translation>K</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>常に最前面表示</source>
        <translation>Always on Top</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>半透明にする</source>
        <translation>Translucent</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>並べて表示</source>
        <translation>Arrange</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>重ねて表示</source>
        <translation>Cascade</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>上下に並べて表示</source>
        <translation>Tile Vertically</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>左右に並べて表示</source>
        <translation>Tile Horizontally</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>すべて表示</source>
        <translation>Show All</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>すべて最小化</source>
        <translation>Minimize All</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>次のルモラ</source>
        <translation>Next Lumora</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>前のルモラ</source>
        <translation>Previous Lumora</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>目次(&amp;C)</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>目</source>
        <translation>?</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>バージョン情報(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>版</source>
        <translation>V</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>作者のホームページ(&amp;H)</source>
        <translation>Author's &amp;Home Page</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>家</source>
        <translation>H</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>作者のホームページを表示</source>
        <translation>Show the author's home page</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>「ルモラエディタ」ページ(&amp;E)</source>
        <translation>"Lumora &amp;Editor" Page</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ルモラエディタのページ</source>
        <translation>The Lumora Editor page</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>友人に「ルモラエディタ」を知らせる</source>
        <translation>Tell a Friend about "Lumora Editor"</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>便</source>
        <translation>M</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>行番号なし</source>
        <translation>No Line Numbers</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>行番号各行</source>
        <translation>Line Numbers per Row</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>行番号実際行</source>
        <translation>Line Numbers per Line</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ブックマーク設定</source>
        <translation>Set Bookmark</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ブックマークに移動</source>
        <translation>Go to Bookmark</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>しおり</source>
        <translation>Bookmark</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>に移動</source>
        <translation>Go to</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>上に移動</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>下に移動</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>左に移動</source>
        <translation>Move Left</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>右に移動</source>
        <translation>Move Right</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>行頭に移動</source>
        <translation>Move to Line Start</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>行末に移動</source>
        <translation>Move to Line End</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ファイルの先頭に移動</source>
        <translation>Move to Start of File</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ファイルの最後に移動</source>
        <translation>Move to End of File</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>検索(&amp;S)</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>表示(&amp;I)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ツール(&amp;Z)</source>
        <translation>Tool&amp;s</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>外部ツール(&amp;Y)</source>
        <translation>E&amp;xternal Tools</translation>
    </message>
    <message>
        <location filename="../src/core/shell/commandtable.cpp"/>
        <source>ウィンドウ(&amp;X)</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <location filename="../src/core/commands/phrases.h"/>
        <source>カレンダー</source>
        <translation>Calendar</translation>
    </message>
    <message>
        <location filename="../src/core/commands/phrases.h"/>
        <source>曜日表示</source>
        <translation>Weekday names</translation>
    </message>
    <message>
        <location filename="../src/core/commands/phrases.h"/>
        <source>日本語（日，月，火...）</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <location filename="../src/core/commands/phrases.h"/>
        <source>英語（Su, Mo Tu..）</source>
        <translation>English (Su, Mo, Tu...)</translation>
    </message>
    <message>
        <location filename="../src/core/commands/phrases.h"/>
        <source>今月に戻る(&amp;T)</source>
        <translation>&amp;This Month</translation>
    </message>
    <message>
        <location filename="../src/core/analysis/sonar.h"/>
        <source>ソナーは最初の１０００件を描画します。</source>
        <translation>The sonar draws the first 1000 hits only.</translation>
    </message>
    <message>
        <location filename="../src/core/analysis/sonar.h"/>
        <source>ソナー</source>
        <translation>Sonar</translation>
    </message>
    <message>
        <location filename="../src/core/analysis/sonar.h"/>
        <source>調査</source>
        <translation>Search</translation>
    </message>
    <message>
        <location filename="../src/core/analysis/sonar.h"/>
        <source>画像保存</source>
        <translation>Save Image</translation>
    </message>
    <message>
        <location filename="../src/core/commands/phrases.cpp"/>
        <source>定型句入力</source>
        <translation>Insert a phrase</translation>
    </message>
    <message>
        <location filename="../src/core/commands/phrases.cpp"/>
        <source>その他</source>
        <translation>Other</translation>
    </message>
    <message>
        <location filename="../src/core/commands/phrases.cpp"/>
        <source>日付の挿入</source>
        <translation>Insert Date</translation>
    </message>
    <message>
        <location filename="../src/core/commands/phrases.cpp"/>
        <source>今日の日付を挿入</source>
        <translation>Insert today's date</translation>
    </message>
    <message>
        <location filename="../src/core/commands/phrases.cpp"/>
        <source>時間の挿入</source>
        <translation>Insert Time</translation>
    </message>
    <message>
        <location filename="../src/core/commands/phrases.cpp"/>
        <source>現在時刻を挿入</source>
        <translation>Insert the current time</translation>
    </message>
    <message>
        <location filename="../src/core/commands/phrases.cpp"/>
        <source>カレンダーの挿入</source>
        <translation>Insert Calendar</translation>
    </message>
    <message>
        <location filename="../src/core/commands/phrases.cpp"/>
        <source>カレンダーをテキストで挿入</source>
        <translation>Insert a calendar as text</translation>
    </message>
    <message>
        <location filename="../src/core/commands/phrases.cpp"/>
        <source>定型句ファイルを編集</source>
        <translation>Edit Phrase File</translation>
    </message>
    <message>
        <location filename="../src/core/commands/phrases.cpp"/>
        <source>自分用の定型句ファイルを新しいルモラで開く</source>
        <translation>Open your own phrase file in a new Lumora window</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.cpp"/>
        <source>外部ツール１</source>
        <translation>External Tool 1</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.cpp"/>
        <source>外部ツール２</source>
        <translation>External Tool 2</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.cpp"/>
        <source>外部ツール３</source>
        <translation>External Tool 3</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.cpp"/>
        <source>外部ツール４</source>
        <translation>External Tool 4</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.cpp"/>
        <source>外部ツール５</source>
        <translation>External Tool 5</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.cpp"/>
        <source>外部ツール６</source>
        <translation>External Tool 6</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.cpp"/>
        <source>外部ツール７</source>
        <translation>External Tool 7</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.cpp"/>
        <source>ツールの設定</source>
        <translation>Tool Settings</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.cpp"/>
        <source>電卓を起動</source>
        <translation>Calculator</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.cpp"/>
        <source>印刷について(&amp;P)</source>
        <translation>About &amp;Printing</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>設定されているファイルが見つかりませんでした。</source>
        <translation>The file that is set was not found.</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>実行できるファイルではありません。</source>
        <translation>The file cannot be run.</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>外部ツールを起動できませんでした。</source>
        <translation>The external tool could not be started.</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>番目のパスが正しく設定されていません。</source>
        <translation>: this path is not set correctly.</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>$File   現在編集中のファイル名</source>
        <translation>$File   name of the file being edited</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>$Path  現在編集中のファイルのパス</source>
        <translation>$Path  folder of the file being edited</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>$SelTxt   現在，選択している文字列</source>
        <translation>$SelTxt   the selected text</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>$Line   ファイルの実際のカーソル行</source>
        <translation>$Line   the caret's line in the file</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>$Col    現在のカーソル桁</source>
        <translation>$Col    the caret's column</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>$Date  今日の日付[X月X日（X曜日）]</source>
        <translation>$Date  today's date</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>$Time 時刻</source>
        <translation>$Time the time</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>$ELine 折り返した編集上のカーソル行</source>
        <translation>$ELine the caret's row, wrapped rows counted</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>無視</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>カーソル位置に挿入</source>
        <translation>Insert at the caret</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>選択範囲と置換</source>
        <translation>Replace the selection</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>新しい文書</source>
        <translation>New document</translation>
    </message>
    <message>
        <location filename="../src/core/commands/externaltools.h"/>
        <source>クリップボード</source>
        <translation>Clipboard</translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.cpp"/>
        <source>項目</source>
        <translation>Item </translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.cpp"/>
        <source>番目を検索中</source>
        <translation>: searching</translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.cpp"/>
        <source>語群補足を中断しました。</source>
        <translation>Word-group capture was stopped.</translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.cpp"/>
        <source>語群補足処理が終了しました。(</source>
        <translation>Word-group capture finished (</translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.cpp"/>
        <source>件該当)</source>
        <translation> hits)</translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.cpp"/>
        <source>正規表現&#xd;</source>
        <translation>The regular expression&#xd;</translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.cpp"/>
        <source>が正しくありません。&#xd;</source>
        <translation>is not valid.&#xd;</translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.cpp"/>
        <source>この行は飛ばします。</source>
        <translation>This line is skipped.</translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.cpp"/>
        <source>これらの行は飛ばします。</source>
        <translation>These lines are skipped.</translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.cpp"/>
        <source>発見行</source>
        <translation>Line</translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.cpp"/>
        <source>ヒットした言葉</source>
        <translation>Hit</translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.cpp"/>
        <source>情報</source>
        <translation>Info</translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.cpp"/>
        <source>情報2</source>
        <translation>Info 2</translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.h"/>
        <source>検索ファイルを正しく指定してください。</source>
        <translation>Please name the word-group file correctly.</translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.h"/>
        <source>ファイルのオープンに失敗しました&#xd;検索ファイルを正しく指定してください。</source>
        <translation>The file could not be opened.&#xd;Please name the word-group file correctly.</translation>
    </message>
    <message>
        <location filename="../src/core/search/capture.h"/>
        <source>語群補足終了</source>
        <translation>Word-group capture finished</translation>
    </message>
    <message>
        <source>　音: </source>
        <translation type="vanished">  On: </translation>
    </message>
    <message>
        <source>　訓: </source>
        <translation type="vanished">  Kun: </translation>
    </message>
    <message>
        <source>　名乗り: </source>
        <translation type="vanished">  Nanori: </translation>
    </message>
    <message>
        <source>&#xd;
　意味: </source>
        <translation type="vanished">&#xd;
  Meanings: </translation>
    </message>
    <message>
        <source>&#xd;
　画数 </source>
        <translation type="vanished">&#xd;
  Strokes </translation>
    </message>
    <message>
        <source>　学年 </source>
        <translation type="vanished">  Grade </translation>
    </message>
    <message>
        <source>xlsファイル (Excel 2.1)|*.xls|xlsxファイル|*.xlsx|csvファイル|*.csv|すべてのファイル|*.*</source>
        <translation type="vanished">xls files (Excel 2.1)|*.xls|xlsx files|*.xlsx|csv files|*.csv|All files|*.*</translation>
    </message>
    <message>
        <source>ファイルパスをクリップボードにコピー</source>
        <translation type="vanished">Copy the file path to the clipboard</translation>
    </message>
    <message>
        <source>この環境にはIMEパッドがありません。手書きや文字一覧は，入力メソッド（fcitx5 や IBus）のメニューから使ってください。</source>
        <translation type="vanished">This desktop has no IME pad. Use the menu of your input method (fcitx5 or IBus) for handwriting and character tables.</translation>
    </message>
    <message>
        <source>　JIS </source>
        <translation type="vanished">  JIS </translation>
    </message>
    <message>
        <source>，最初は </source>
        <translation type="vanished">, first at line </translation>
    </message>
    <message>
        <source>この環境ではIMEのダイアログを開けません。単語登録や辞書の設定は，入力メソッド（fcitx5 や IBus）の設定ツールで行ってください。</source>
        <translation type="vanished">The IME dialogs cannot be opened on this desktop. Register words and set up dictionaries in the settings tool of your input method (fcitx5 or IBus).</translation>
    </message>
    <message>
        <source>PDIC（Personal Dictionary，作者 TaN 氏）互換の辞書が起動していません。内蔵辞書も使えません。&#xd;
内蔵辞書を使うには edict パッケージ（/usr/share/edict/edict）を入れるか，設定ファイルの [Setting] DictionaryFile に EDICT 形式の辞書ファイルを指定してください。&#xd;
PDIC 互換の辞書プログラムを使うときは，先に起動しておいてください。</source>
        <translation type="vanished">No PDIC (Personal Dictionary, by TaN) compatible dictionary is running, and the built-in dictionary cannot be used either.&#xd;
To use the built-in dictionary, install the edict package (/usr/share/edict/edict) or name an EDICT dictionary file in DictionaryFile of [Setting] in the settings file.&#xd;
To use a PDIC compatible dictionary program, start it first.</translation>
    </message>
    <message>
        <source>は EDICT 形式の辞書ではありません。</source>
        <translation type="vanished">is not a dictionary in EDICT format.</translation>
    </message>
    <message>
        <source>書き込む場所を確保できず、元の内容も読めないため、上書きしませんでした。</source>
        <translation type="vanished">No place to write could be made and the old content could not be read either, so the file was not overwritten.</translation>
    </message>
    <message>
        <source>書き込みの途中で失敗し、元の内容に戻せませんでした。ファイルが壊れている可能性があります。</source>
        <translation type="vanished">Writing failed midway and the old content could not be restored. The file may be damaged.</translation>
    </message>
    <message>
        <source>「</source>
        <translation type="vanished">“</translation>
    </message>
    <message>
        <source>」</source>
        <translation type="vanished">”</translation>
    </message>
    <message>
        <source>保存する漢字コード（%1）では表せない文字が %2 文字あります（最初は%3）。&#xd;表せない文字を「?」に置き換えて保存しますか？</source>
        <translation type="vanished">%2 characters cannot be written in the chosen character code (%1) (the first is %3).&#xd;Save them as "?"?</translation>
    </message>
    <message>
        <source>-ルモラエディタ Ver1.42</source>
        <translation type="vanished"> - Lumora Editor Ver1.42</translation>
    </message>
</context>
</TS>
