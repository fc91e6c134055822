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
    <message><source>选择道路或路线&lt;回车从列表中选择&gt;:</source><translation>Pick a road or an alignment &lt;Enter to choose from the list&gt;:</translation></message>
    <message><source>选择道路或路线:</source><translation>Pick a road or an alignment:</translation></message>
</context>
</TS>
