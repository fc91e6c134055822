<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TrelBaseInteraction</name>
    <message><source>Form</source><translation>Form</translation></message>
    <message><source>输入数值&lt;回车确认&gt;:</source><translation>Enter a number &lt;Enter to confirm&gt;:</translation></message>
    <message><source>选择道路</source><translation>Pick roads</translation></message>
    <message><source>选择路线</source><translation>Pick an alignment</translation></message>
    <message><source>选择道路或路线</source><translation>Pick a road or an alignment</translation></message>
    <message><source>选择模型线</source><translation>Pick model lines</translation></message>
    <message><source>选择直线模型线</source><translation>Pick straight model lines</translation></message>
    <message><source>选择CAD曲线</source><translation>Pick CAD curves</translation></message>
    <message><source>选择模型线或CAD曲线</source><translation>Pick model lines or CAD curves</translation></message>
    <message><source>选择互通元素</source><translation>Pick interchange parts</translation></message>
    <message><source>选择任意元素</source><translation>Pick any element</translation></message>
    <message><source>&lt;空格或回车结束&gt;:</source><translation> &lt;Space or Enter to finish&gt;:</translation></message>
    <message><source>:</source><translation>:</translation></message>
    <message><source>确定</source><translation>OK</translation></message>
    <message><source>取消</source><translation>Cancel</translation></message>
    <message><source>从列表中选择路线:</source><translation>Choose an alignment from the list:</translation></message>
    <message><source>选择路线:</source><translation>Pick an alignment:</translation></message>
    <message><source>输入名称筛选路线</source><translation>Type to filter the alignments by name</translation></message>
    <message><source>选择道路或路线&lt;回车从列表中选择&gt;:</source><translation>Pick a road or an alignment &lt;Enter to choose from the list&gt;:</translation></message>
    <message><source>选择道路或路线:</source><translation>Pick a road or an alignment:</translation></message>
    <message><source>未选择任何元素</source><translation>Nothing picked</translation></message>
    <message><source>偏距</source><translation>offset</translation></message>
    <message><source>单击拾取: %s</source><translation>Click to pick: %s</translation></message>
    <message><source>此处没有可拾取的元素</source><translation>Nothing to pick here</translation></message>
    <message><source>此处的元素不能被拾取: %s</source><translation>Not an element this pick takes: %s</translation></message>
    <message><source>单击拾取; multi=1 时可多选, 空格或回车结束</source><translation>Click to pick; with multi=1 pick several, Space or Enter ends</translation></message>
    <message><source>输入数值</source><translation>Enter a number</translation></message>
    <message><source>在光标旁的输入框中输入数值, 回车确认</source><translation>Type a number in the box beside the cursor, Enter confirms</translation></message>
    <message><source>设置</source><translation>Settings</translation></message>
    <message><source>偏移线</source><translation>Offset line</translation></message>
    <message><source>偏移距离</source><translation>Offset distance</translation></message>
    <message><source>方向</source><translation>Side</translation></message>
    <message><source>左侧</source><translation>Left</translation></message>
    <message><source>右侧</source><translation>Right</translation></message>
    <message><source>绘制桩号刻度</source><translation>Draw stake ticks</translation></message>
    <message><source>线宽</source><translation>Line width</translation></message>
    <message><source>编辑偏移线设置,回车或空格确认,Esc取消</source><translation>Edit the offset line settings; Enter or Space to accept, Esc to cancel</translation></message>
    <message><source>选择桩号</source><translation>Pick a stake</translation></message>
    <message><source>中线偏移</source><translation>Centre-line offset</translation></message>
    <message><source>桩号:</source><translation>Stake:</translation></message>
    <message><source>中线偏移:</source><translation>Centre-line offset:</translation></message>
    <message><source>选择开始桩号</source><translation>Pick the start stake</translation></message>
    <message><source>选择结束桩号</source><translation>Pick the end stake</translation></message>
    <message><source>起始桩号:</source><translation>Start stake:</translation></message>
    <message><source>结束桩号:%s (长度 %.3fm)</source><translation>End stake:%s (length %.3fm)</translation></message>
    <message><source>系统错误</source><translation>System error</translation></message>
    <message><source>无法找到路线对象AxisAdapter</source><translation>The alignment's AxisAdapter cannot be found</translation></message>
    <message><source>请选择道路</source><translation>Pick a road</translation></message>
    <message><source>指定起始桩号</source><translation>Give the start stake</translation></message>
    <message><source>指定结束桩号</source><translation>Give the end stake</translation></message>
    <message><source>提示</source><translation>Note</translation></message>
    <message><source>桩号范围过小!</source><translation>The stake range is too short!</translation></message>
    <message><source>创建实体标注</source><translation>Create entity mark</translation></message>
    <message><source>单击或从列表选择道路</source><translation>Choose a road by click or from the list</translation></message>
    <message><source>单击道路或路线, 回车从列表中选择</source><translation>Click a road or an alignment; Enter chooses from the list</translation></message>
    <message><source>选择道路和桩号</source><translation>Pick a road and a stake</translation></message>
    <message><source>单击道路, 得到所点位置的桩号</source><translation>Click a road to get the stake of the point clicked</translation></message>
    <message><source>选择路线, 在停靠的设置面板中设定偏移线</source><translation>Pick an alignment, then set the offset line in the docked setting panel</translation></message>
    <message><source>选择桩号和偏距</source><translation>Pick a stake and an offset</translation></message>
    <message><source>选择起终桩号</source><translation>Pick start and end stakes</translation></message>
    <message><source>选择道路边线桩号</source><translation>Pick stakes on a road edge</translation></message>
    <message><source>单击道路后选择桩号; axis= 或 road= 直接指定</source><translation>Click a road, then choose stakes; axis= or road= names one directly</translation></message>
    <message><source>不是桩号:%1(可输入 K1+200.5 或路线桩号数值)</source><translation>Not a stake: %1 (type K1+200.5 or the axis's own stake as a number)</translation></message>
    <message><source>桩号 %1 的米数应小于 1000</source><translation>The metres of stake %1 must be below 1000</translation></message>
    <message><source>桩号 %1 落在断链跳过的区间内,路线上没有这个桩号</source><translation>Stake %1 falls where a station equation jumps ahead: the axis has no such stake</translation></message>
    <message><source>桩号 %1 超出路线范围 %2 至 %3</source><translation>Stake %1 lies beyond the axis: %2 to %3</translation></message>
    <message><source>不能输入 %1</source><translation>Cannot type %1 here</translation></message>
    <message><source>桩号 %1 在断链重叠段出现两次,请输入路线自身的桩号数值</source><translation>Stake %1 occurs twice where a station equation steps back: type the axis's own stake as a number</translation></message>
    <message><source>第 %1 个(共 %2 个): </source><translation>%1 of %2: </translation></message>
    <message><source>道路中线</source><translation>Axis</translation></message>
    <message><source>中线交点</source><translation>Axis intersection point</translation></message>
    <message><source>道路</source><translation>Road</translation></message>
    <message><source>道路分段</source><translation>Road segment</translation></message>
    <message><source>快车道</source><translation>Fast lane</translation></message>
    <message><source>慢车道</source><translation>Slow lane</translation></message>
    <message><source>人行道</source><translation>Side walk</translation></message>
    <message><source>土路肩</source><translation>Soil shoulder</translation></message>
    <message><source>绿化带</source><translation>Green band</translation></message>
    <message><source>立缘石</source><translation>Raised curb</translation></message>
    <message><source>平缘石</source><translation>Flush curb</translation></message>
    <message><source>板块夹点</source><translation>Band grip point</translation></message>
    <message><source>交叉口</source><translation>Intersection</translation></message>
    <message><source>立交鼻端</source><translation>Interchange nose</translation></message>
    <message><source>立交连接道</source><translation>Interchange connection lane</translation></message>
    <message><source>立交辅助车道</source><translation>Interchange auxiliary lane</translation></message>
    <message><source>选中样式</source><translation>Selected element style</translation></message>
    <message><source>模型线</source><translation>Model line</translation></message>
    <message><source>导入的 CAD 曲线</source><translation>Imported CAD curve</translation></message>
    <message><source>分隔带</source><translation>Separator</translation></message>
    <message><source>非机动车道</source><translation>Cycle path</translation></message>
    <message><source>TrelBaseInteraction</source><translation>Road interaction</translation></message>
</context>
</TS>
