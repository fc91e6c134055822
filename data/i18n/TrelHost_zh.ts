<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>TrelBaseInteraction</name>
    <message>
        <source>TrelBaseInteraction</source>
        <translation>道路交互</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>输入</translation>
    </message>
</context>
<context>
    <name>trelhost::CategoryPanel</name>
    <message>
        <source>Category</source>
        <translation>类别</translation>
    </message>
    <message>
        <source>Elements</source>
        <translation>元素数</translation>
    </message>
    <message>
        <source>(no category)</source>
        <translation>(无类别)</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n element(s); untick to hide them</source>
        <translation>
            <numerusform>%1:%n 个元素;取消勾选可隐藏</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>trelhost::CommandCenter</name>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>(no commands loaded)</source>
        <translation>(未加载命令)</translation>
    </message>
    <message>
        <source>Unknown command: %1</source>
        <translation>未知命令:%1</translation>
    </message>
    <message>
        <source>%1 could be %2</source>
        <translation>%1 可能是 %2</translation>
    </message>
    <message>
        <source>%1 takes no options; unknown option %2</source>
        <translation>%1 不带选项;未知选项 %2</translation>
    </message>
    <message>
        <source>Unknown option %1 for %2 (it takes %3)</source>
        <translation>%2 没有选项 %1(可用:%3)</translation>
    </message>
    <message>
        <source>Option %1 of %2 wants %3, not &apos;%4&apos;</source>
        <translation>%2 的选项 %1 应为%3,而不是“%4”</translation>
    </message>
    <message>
        <source>Unknown or disabled command: %1</source>
        <translation>未知或不可用的命令:%1</translation>
    </message>
    <message>
        <source>%1 gave nothing to do</source>
        <translation>%1 没有可执行的操作</translation>
    </message>
    <message>
        <source>Input not taken: %1</source>
        <translation>输入未被接受:%1</translation>
    </message>
    <message>
        <source>Not run: %1: %2</source>
        <translation>未执行:%1:%2</translation>
    </message>
</context>
<context>
    <name>trelhost::CommandLine</name>
    <message>
        <source>Type a command, or a value for the running command</source>
        <translation>输入命令,或为正在执行的命令输入数值</translation>
    </message>
    <message>
        <source>← Enter</source>
        <translation>← 回车</translation>
    </message>
</context>
<context>
    <name>trelhost::DocumentLoader</name>
    <message>
        <source>sample road model</source>
        <translation>示例道路模型</translation>
    </message>
    <message>
        <source>sample drawing</source>
        <translation>示例图形</translation>
    </message>
</context>
<context>
    <name>trelhost::FileController</name>
    <message>
        <source>&amp;Open...</source>
        <translation>打开(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>重新加载(&amp;R)</translation>
    </message>
    <message>
        <source>Recent &amp;Files</source>
        <translation>最近的文件(&amp;F)</translation>
    </message>
    <message>
        <source>Open road model</source>
        <translation>打开道路模型</translation>
    </message>
    <message>
        <source>Road models (*.json *.xml);;Road files (*.json);;LandXML (*.xml);;All files (*)</source>
        <translation>道路模型 (*.json *.xml);;道路文件 (*.json);;LandXML (*.xml);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Cannot open the road model</source>
        <translation>无法打开道路模型</translation>
    </message>
    <message>
        <source>Choose one road file, not %1</source>
        <translation>请只选择一个道路文件,而不是 %1 个</translation>
    </message>
    <message>
        <source>Choose a road file, or one LandXML file with its road file</source>
        <translation>请选择一个道路文件,或一个 LandXML 文件及其道路文件</translation>
    </message>
    <message>
        <source>No road file beside %1 names it; open its road file</source>
        <translation>%1 旁没有引用它的道路文件;请打开其道路文件</translation>
    </message>
    <message>
        <source>Several road files name %1; open one of them</source>
        <translation>多个道路文件引用 %1;请打开其中一个</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>已打开 %1</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>警告:%1</translation>
    </message>
    <message>
        <source>The road model opened with warnings</source>
        <translation>道路模型已打开,但有警告</translation>
    </message>
    <message>
        <source>Trel road workbench</source>
        <translation>Trel 道路设计工作台</translation>
    </message>
    <message>
        <source>%1 - Trel road workbench</source>
        <translation>%1 - Trel 道路设计工作台</translation>
    </message>
    <message>
        <source>Opening cancelled</source>
        <translation>已取消打开</translation>
    </message>
    <message>
        <source>Opening cancelled; the open model stays</source>
        <translation>已取消打开;当前模型保持不变</translation>
    </message>
    <message>
        <source>Reloaded %1</source>
        <translation>已重新加载 %1</translation>
    </message>
    <message>
        <source>Reloaded</source>
        <translation>已重新加载</translation>
    </message>
</context>
<context>
    <name>trelhost::HelpMenu</name>
    <message>
        <source>&amp;Keys</source>
        <translation>按键(&amp;K)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>关于(&amp;A)</translation>
    </message>
    <message>
        <source>Type a command&apos;s id anywhere outside a text field: it goes to the command line. Enter takes the entry marked in the list; a text several ids fit lists them.</source>
        <translation>在文本框以外任何位置输入命令编号:它会进入命令行。回车执行列表中标记的条目;可匹配多个编号的文本会列出它们。</translation>
    </message>
    <message>
        <source>Enter or Space in the view with no command running: repeat the last command with its options.</source>
        <translation>没有命令运行时在视图中按回车或空格:重复上一个命令及其选项。</translation>
    </message>
    <message>
        <source>Right click in the view with no command running: repeat, recent commands, zoom.</source>
        <translation>没有命令运行时在视图中右击:重复、最近的命令、缩放。</translation>
    </message>
    <message>
        <source>Escape: give up the running command, or clear the selection.</source>
        <translation>Esc:放弃正在运行的命令,或清除选择。</translation>
    </message>
    <message>
        <source>Enter or Space ends a multiple pick; Escape or a right click gives up a pick.</source>
        <translation>回车或空格结束多选;Esc 或右击放弃拾取。</translation>
    </message>
    <message>
        <source>Tab, Shift+Tab while picking: step through the elements under the cursor. Ctrl+Tab: leave the view.</source>
        <translation>拾取时 Tab、Shift+Tab:在光标下的元素间切换。Ctrl+Tab:离开视图。</translation>
    </message>
    <message>
        <source>Arrow keys: move the cursor in the view (Shift: ten pixels); Enter or Space clicks there.</source>
        <translation>方向键:在视图中移动光标(Shift:十个像素);回车或空格在该处单击。</translation>
    </message>
    <message>
        <source>Ctrl+click adds to the selection, Shift+click removes; a box left to right takes what is inside, right to left what it touches.</source>
        <translation>Ctrl+单击加入选择,Shift+单击移除;从左向右拉框选取框内的元素,从右向左选取与框相交的元素。</translation>
    </message>
    <message>
        <source>Wheel: zoom at the cursor. Middle button drag: pan. Middle double click: zoom to extents.</source>
        <translation>滚轮:以光标为中心缩放。中键拖动:平移。中键双击:全图显示。</translation>
    </message>
    <message>
        <source>Shift + middle button drag, or Ctrl+Shift+W and a box: zoom window. Ctrl+Shift+P: zoom previous (the last ten views). Ctrl+E or Home: zoom to extents.</source>
        <translation>Shift+中键拖动,或 Ctrl+Shift+W 后拉框:窗口缩放。Ctrl+Shift+P:上一视图(最近十个视图)。Ctrl+E 或 Home:全图显示。</translation>
    </message>
    <message>
        <source>Ctrl+Z: undo. Ctrl+Shift+Z or Ctrl+Y: redo. Ctrl+O: open. F5: reload. F1: these keys. Ctrl+Q: exit.</source>
        <translation>Ctrl+Z:撤销。Ctrl+Shift+Z 或 Ctrl+Y:重做。Ctrl+O:打开。F5:重新加载。F1:本按键说明。Ctrl+Q:退出。</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>&lt;b&gt;Trel road workbench&lt;/b&gt; %1&lt;br&gt;Add-ins loaded: %2</source>
        <translation>&lt;b&gt;Trel 道路设计工作台&lt;/b&gt; %1&lt;br&gt;已加载的插件:%2</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>trelhost::HistoryText</name>
    <message numerus="yes">
        <source>%n more</source>
        <translation>
            <numerusform>另有 %n 个</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 至 %2</translation>
    </message>
    <message>
        <source>%1, curve %2</source>
        <translation>%1,曲线 %2</translation>
    </message>
    <message>
        <source>%1: cancelled (%2)</source>
        <translation>%1:已取消(%2)</translation>
    </message>
    <message>
        <source>%1: cancelled</source>
        <translation>%1:已取消</translation>
    </message>
    <message>
        <source>%1: done</source>
        <translation>%1:完成</translation>
    </message>
    <message>
        <source>at %1</source>
        <translation>位于 %1</translation>
    </message>
    <message>
        <source>axis %1</source>
        <translation>中线 %1</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>自 %1</translation>
    </message>
    <message>
        <source>left</source>
        <translation>左侧</translation>
    </message>
    <message>
        <source>right</source>
        <translation>右侧</translation>
    </message>
    <message>
        <source>length %1 m</source>
        <translation>长度 %1 m</translation>
    </message>
    <message>
        <source>offset %1 m</source>
        <translation>偏距 %1 m</translation>
    </message>
    <message>
        <source>width %1</source>
        <translation>线宽 %1</translation>
    </message>
    <message>
        <source>locked: %1</source>
        <translation>锁定:%1</translation>
    </message>
    <message>
        <source>with stake ticks</source>
        <translation>绘制桩号刻度</translation>
    </message>
    <message>
        <source>no stake ticks</source>
        <translation>不绘制桩号刻度</translation>
    </message>
    <message>
        <source>elements created: %1</source>
        <translation>已创建元素:%1</translation>
    </message>
</context>
<context>
    <name>trelhost::LoadProgress</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Opening %1</source>
        <translation>正在打开 %1</translation>
    </message>
</context>
<context>
    <name>trelhost::MainWindow</name>
    <message>
        <source>Trel road workbench</source>
        <translation>Trel 道路设计工作台</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>类别</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>Zoom &amp;Extents</source>
        <translation>全图显示(&amp;E)</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>放大(&amp;I)</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>缩小(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Commands</source>
        <translation>命令(&amp;C)</translation>
    </message>
    <message>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>命令:</translation>
    </message>
    <message>
        <source>Warning: %1: %2</source>
        <translation>警告:%1:%2</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>Zoom &amp;Window</source>
        <translation>窗口缩放(&amp;W)</translation>
    </message>
    <message>
        <source>Zoom &amp;Previous</source>
        <translation>上一视图(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
</context>
<context>
    <name>trelhost::PropertyPanel</name>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>%1 elements</source>
        <translation>%1 个元素</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>类别</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Nodes</source>
        <translation>节点数</translation>
    </message>
    <message>
        <source>Min X, Y</source>
        <translation>最小 X, Y</translation>
    </message>
    <message>
        <source>Max X, Y</source>
        <translation>最大 X, Y</translation>
    </message>
    <message>
        <source>Selectable</source>
        <translation>可选择</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>no</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Protected</source>
        <translation>受保护</translation>
    </message>
</context>
<context>
    <name>trelhost::RoadDescription</name>
    <message>
        <source>Axis</source>
        <translation>中线</translation>
    </message>
    <message>
        <source>Band</source>
        <translation>板块</translation>
    </message>
    <message>
        <source>Offsets</source>
        <translation>偏距范围</translation>
    </message>
    <message>
        <source>Road</source>
        <translation>道路</translation>
    </message>
    <message>
        <source>Stakes</source>
        <translation>桩号范围</translation>
    </message>
    <message>
        <source>cycle path</source>
        <translation>非机动车道</translation>
    </message>
    <message>
        <source>fast lane</source>
        <translation>快车道</translation>
    </message>
    <message>
        <source>flush curb</source>
        <translation>平缘石</translation>
    </message>
    <message>
        <source>green band</source>
        <translation>绿化带</translation>
    </message>
    <message>
        <source>left</source>
        <translation>左侧</translation>
    </message>
    <message>
        <source>raised curb</source>
        <translation>立缘石</translation>
    </message>
    <message>
        <source>right</source>
        <translation>右侧</translation>
    </message>
    <message>
        <source>separator</source>
        <translation>分隔带</translation>
    </message>
    <message>
        <source>side walk</source>
        <translation>人行道</translation>
    </message>
    <message>
        <source>slow lane</source>
        <translation>慢车道</translation>
    </message>
    <message>
        <source>soil shoulder</source>
        <translation>土路肩</translation>
    </message>
</context>
<context>
    <name>trelhost::SnapControl</name>
    <message>
        <source>&amp;Snap to Key Points</source>
        <translation>捕捉特征点(&amp;S)</translation>
    </message>
    <message>
        <source>Snap &amp;Interval...</source>
        <translation>整桩间距(&amp;I)...</translation>
    </message>
    <message>
        <source>Snap Interval</source>
        <translation>整桩间距</translation>
    </message>
    <message>
        <source>Whole stakes every (m):</source>
        <translation>整桩间距(米):</translation>
    </message>
    <message>
        <source>Snap to key points on</source>
        <translation>特征点捕捉: 开</translation>
    </message>
    <message>
        <source>Snap to key points off</source>
        <translation>特征点捕捉: 关</translation>
    </message>
</context>
<context>
    <name>trelhost::StatusLine</name>
    <message>
        <source>%1 px/m</source>
        <translation>%1 像素/米</translation>
    </message>
</context>
<context>
    <name>trelhost::ViewContextMenu</name>
    <message>
        <source>&amp;Repeat %1</source>
        <translation>重复 %1(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Repeat</source>
        <translation>重复(&amp;R)</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>回车</translation>
    </message>
    <message>
        <source>Recent &amp;Commands</source>
        <translation>最近的命令(&amp;C)</translation>
    </message>
    <message>
        <source>Zoom &amp;Extents</source>
        <translation>全图显示(&amp;E)</translation>
    </message>
    <message>
        <source>Zoom &amp;Previous</source>
        <translation>上一视图(&amp;P)</translation>
    </message>
    <message>
        <source>Zoom &amp;Window</source>
        <translation>窗口缩放(&amp;W)</translation>
    </message>
</context>
<context>
    <name>trelhost::ZoomWindow</name>
    <message>
        <source>Zoom window: drag a box or click two corners; Escape gives up</source>
        <translation>窗口缩放:拉框或单击两个角点;Esc 放弃</translation>
    </message>
</context>
</TS>
