<?xml version="1.0" ?>
<StratikTemplate Template="true" Version="2.9"><Global><ShrinkConsistency>true</ShrinkConsistency>
<ShrinkUSCS>true</ShrinkUSCS>
<ShrinkBlowCount>true</ShrinkBlowCount>
<HatchDensity>1</HatchDensity>
<LogVerticalSpacing>0.01</LogVerticalSpacing>
<Page X-Offset="0.65" Y-Offset="0.5" Range1="25" Range2="34" BottomAdjust="0"></Page>
<printwater printonlog="1"></printwater>
<Boundary Width="Normal" DoubleBottom="False"></Boundary>
<Logo FileName=" " XCoord="6" YCoord="9.75" Width="1"></Logo>
<Footer XCoord="0.05" YCoord="9.55" Rotation="0" FontSize="6"></Footer>
<Figure FontBold="true" FontName=" " XCoord="7.2" YCoord="9.75" Alignment="right" FontSize="10" FigureText="Figure"></Figure>
<SheetNumber XCoord="6" YCoord="0.5"></SheetNumber>
<ColumnLocation TotalDepthCol="16" ElevationCol="17"></ColumnLocation>
<Units unitLengthBig="ft" unitLengthSmall="in"></Units>
</Global>
<Print><WidthScaling Factor="1"></WidthScaling>
<LogFont TextSize="7" TickSize="6"></LogFont>
<Column Index="1" Type="elevation" Lab="No" id=" " ScreenLabel=" " TickMarks="left" Rotation="90" RotationAngle="90" Description="Elevation referenced to the project datum" TitleFontSize="7" TitleFontBold="False" TickLabels="5" TextFontSize="7" TextWidth="0" VerticalTextOffset="0.05" Top="0" Length="0" Enabled="Yes" Width="0" XCoord="0.35" Caption="Elevation, [L1]"></Column>
<Column Index="2" Type="depth" Lab="No" id=" " ScreenLabel=" " TickMarks="left" Rotation="90" RotationAngle="90" Description="Depth in [LENGTH1] below the ground surface" TitleFontSize="7" TitleFontBold="False" TickLabels="5" TextFontSize="7" TextWidth="0" VerticalTextOffset="0.05" Top="0" Length="0" Enabled="Yes" Width="0" XCoord="0.65" Caption="Depth, [L1]"></Column>
<Column Index="3" TickLabels="none" TextFontSize="7" TextWidth="0.3" VerticalTextOffset="0.05" Top="0" Length="0" Width="0.3" XCoord="0.65" Enabled="Yes" TickMarks="none" Rotation="90" RotationAngle="90" Description="Type of sampler; see the sampler symbols" TitleFontSize="7" TitleFontBold="False" Type="sampletype" Lab="No" id=" " ScreenLabel=" " Caption="Sample Type"></Column>
<Column Index="4" TickLabels="none" TextFontSize="7" TextWidth="0.4" VerticalTextOffset="0.05" Top="0" Length="0" Width="0.4" XCoord="0.95" Enabled="Yes" TickMarks="none" Rotation="90" RotationAngle="90" Description="Sample identification number" TitleFontSize="7" TitleFontBold="False" Type="samplenumber" Lab="No" id=" " ScreenLabel=" " Caption="Sample Number"></Column>
<Column Index="5" TickLabels="none" TextFontSize="7" TextWidth="0.45" VerticalTextOffset="0.05" Top="0" Length="0" Width="0.45" XCoord="1.35" Enabled="Yes" TickMarks="none" Rotation="90" RotationAngle="90" Description="Hammer blows for each 6 in (150 mm) of sampler drive" TitleFontSize="7" TitleFontBold="False" Type="blowcounts" Lab="No" id=" " ScreenLabel=" " Caption="Blows per [DRIVE]"></Column>
<Column Index="6" TickLabels="none" TextFontSize="7" TextWidth="0.4" VerticalTextOffset="0.05" Top="0" Length="0" Width="0.4" XCoord="1.8" Enabled="Yes" TickMarks="none" Rotation="90" RotationAngle="90" Description="Graphic symbol of the material; see the material symbols" TitleFontSize="7" TitleFontBold="False" Type="graphiclog" Lab="No" id=" " ScreenLabel=" " Caption="Graphic Log"></Column>
<Column Index="7" TickLabels="none" TextFontSize="7" TextWidth="0.4" VerticalTextOffset="0.05" Top="0" Length="0" Width="0.4" XCoord="2.2" Enabled="Yes" TickMarks="none" Rotation="90" RotationAngle="90" Description="Unified Soil Classification System group symbol" TitleFontSize="7" TitleFontBold="False" Type="uscs" Lab="No" id=" " ScreenLabel=" " Caption="USCS Symbol"></Column>
<Column Index="8" TickLabels="none" TextFontSize="7" TextWidth="2.4" VerticalTextOffset="0.05" Top="0" Length="0" Width="2.4" XCoord="2.6" Enabled="Yes" TickMarks="none" Rotation="0" RotationAngle="0" Description="Description of the material" TitleFontSize="8" TitleFontBold="True" Type="materialdescription" Lab="No" id=" " ScreenLabel=" " Caption="MATERIAL DESCRIPTION"></Column>
<Column Index="9" TickLabels="none" TextFontSize="7" TextWidth="0.4" VerticalTextOffset="0.05" Top="0" Length="0" Width="0.4" XCoord="5" Enabled="Yes" TickMarks="none" Rotation="90" RotationAngle="90" Description="Relative density or consistency" TitleFontSize="7" TitleFontBold="False" Type="consistency" Lab="No" id=" " ScreenLabel=" " Caption="Consistency"></Column>
<Column Index="10" TickLabels="none" TextFontSize="7" TextWidth="0.4" VerticalTextOffset="0.05" Top="0" Length="0" Width="0.4" XCoord="5.4" Enabled="Yes" TickMarks="none" Rotation="90" RotationAngle="90" Description="Water content, percent of dry weight" TitleFontSize="7" TitleFontBold="False" Type="lab" id="1" ID="1" Lab="Yes" ScreenLabel="WC %" Caption="Water Content, %"></Column>
<Column Index="11" TickLabels="none" TextFontSize="7" TextWidth="0.4" VerticalTextOffset="0.05" Top="0" Length="0" Width="0.4" XCoord="5.8" Enabled="Yes" TickMarks="none" Rotation="90" RotationAngle="90" Description="Dry unit weight in [UNITWEIGHT]" TitleFontSize="7" TitleFontBold="False" Type="lab" id="2" ID="2" Lab="Yes" ScreenLabel="DD pcf" Caption="Dry Unit Weight, [UW]"></Column>
<Column Index="12" TickLabels="none" TextFontSize="7" TextWidth="0.45" VerticalTextOffset="0.05" Top="0" Length="0" Width="0.45" XCoord="6.2" Enabled="No" TickMarks="none" Rotation="90" RotationAngle="90" Description="Laboratory test 3" TitleFontSize="7" TitleFontBold="False" Type="lab" id="3" ID="3" Lab="Yes" ScreenLabel="Lab 3" Caption="Lab 3"></Column>
<Column Index="13" TickLabels="none" TextFontSize="7" TextWidth="0.45" VerticalTextOffset="0.05" Top="0" Length="0" Width="0.45" XCoord="6.2" Enabled="No" TickMarks="none" Rotation="90" RotationAngle="90" Description="Laboratory test 4" TitleFontSize="7" TitleFontBold="False" Type="lab" id="4" ID="4" Lab="Yes" ScreenLabel="Lab 4" Caption="Lab 4"></Column>
<Column Index="14" TickLabels="none" TextFontSize="7" TextWidth="0.45" VerticalTextOffset="0.05" Top="0" Length="0" Width="0.45" XCoord="6.2" Enabled="No" TickMarks="none" Rotation="90" RotationAngle="90" Description="Laboratory test 5" TitleFontSize="7" TitleFontBold="False" Type="lab" id="5" ID="5" Lab="Yes" ScreenLabel="Lab 5" Caption="Lab 5"></Column>
<Column Index="15" TickLabels="none" TextFontSize="7" TextWidth="0.45" VerticalTextOffset="0.05" Top="0" Length="0" Width="0.45" XCoord="6.2" Enabled="No" TickMarks="none" Rotation="90" RotationAngle="90" Description="Laboratory test 6" TitleFontSize="7" TitleFontBold="False" Type="lab" id="6" ID="6" Lab="Yes" ScreenLabel="Lab 6" Caption="Lab 6"></Column>
<Column Index="16" TickLabels="none" TextFontSize="7" TextWidth="0.45" VerticalTextOffset="0.05" Top="0" Length="0" Width="0.45" XCoord="6.2" Enabled="No" TickMarks="none" Rotation="90" RotationAngle="90" Description="Laboratory test 7" TitleFontSize="7" TitleFontBold="False" Type="lab" id="7" ID="7" Lab="Yes" ScreenLabel="Lab 7" Caption="Lab 7"></Column>
<Column Index="17" TickLabels="none" TextFontSize="7" TextWidth="1.2" VerticalTextOffset="0.05" Top="0" Length="0" Width="1.2" XCoord="6.2" Enabled="No" TickMarks="none" Rotation="90" RotationAngle="90" Description="Well construction details" TitleFontSize="7" TitleFontBold="False" Type="well" Lab="No" id=" " ScreenLabel=" " Caption="Well Construction"></Column>
<Column Index="18" TickLabels="none" TextFontSize="7" TextWidth="1" VerticalTextOffset="0.05" Top="0" Length="0" Width="1" XCoord="6.2" Enabled="Yes" TickMarks="none" Rotation="0" RotationAngle="0" Description="Field notes and other laboratory tests" TitleFontSize="7" TitleFontBold="False" Type="remarks" Lab="No" id=" " ScreenLabel=" " Caption="REMARKS AND OTHER TESTS"></Column>
</Print>
<Key><Column Top="1.7" Length="0"></Column>
<RoundBox X1="0" Y1="0" X2="7.2" Y2="9.45" Width="2"></RoundBox>
<Header Label="Project:" LabelWidth="Project Location:" ScreenCaptionIndex="1" FontName=" " FontSize="8" FontBold="True" ValueFontSize="9" ValueFontBold="False" Centered="False" RightSide="4.6" XCoord="0.1" YCoord="0.08"></Header>
<Header Label="Project Location:" LabelWidth="Project Location:" ScreenCaptionIndex="2" FontName=" " FontSize="8" FontBold="True" ValueFontSize="9" ValueFontBold="False" Centered="False" RightSide="4.6" XCoord="0.1" YCoord="0.3"></Header>
<Header Label="Project Number:" LabelWidth="Project Location:" ScreenCaptionIndex="3" FontName=" " FontSize="8" FontBold="True" ValueFontSize="9" ValueFontBold="False" Centered="False" RightSide="4.6" XCoord="0.1" YCoord="0.52"></Header>
<Text LabelType="KeyTitle" LabelWidth="" ScreenCaptionIndex="" FontName=" " FontSize="12" FontBold="True" ValueFontSize="12" ValueFontBold="False" Centered="True" RightSide="7.1" XCoord="6" YCoord="0.12" Label="Key to Log of Boring" Number="A-1"></Text>
<Line ColumnIndex="" Enabled="Yes" X1="0" X2="7.2" Y1="0.8" Y2="0.8" Width="1"></Line>
<Line ColumnIndex="1" Y1="0.8" Y2="1.7" Width="1" Enabled="Yes" X1="0.35" X2="0.35"></Line>
<Line ColumnIndex="2" Y1="0.8" Y2="1.7" Width="1" Enabled="Yes" X1="0.65" X2="0.65"></Line>
<Line ColumnIndex="3" Y1="0.8" Y2="1.7" Width="1" Enabled="Yes" X1="0.65" X2="0.65"></Line>
<Line ColumnIndex="4" Y1="0.8" Y2="1.7" Width="1" Enabled="Yes" X1="0.95" X2="0.95"></Line>
<Line ColumnIndex="5" Y1="0.8" Y2="1.7" Width="1" Enabled="Yes" X1="1.35" X2="1.35"></Line>
<Line ColumnIndex="6" Y1="0.8" Y2="1.7" Width="1" Enabled="Yes" X1="1.8" X2="1.8"></Line>
<Line ColumnIndex="7" Y1="0.8" Y2="1.7" Width="1" Enabled="Yes" X1="2.2" X2="2.2"></Line>
<Line ColumnIndex="8" Y1="0.8" Y2="1.7" Width="1" Enabled="Yes" X1="2.6" X2="2.6"></Line>
<Line ColumnIndex="9" Y1="0.8" Y2="1.7" Width="1" Enabled="Yes" X1="5" X2="5"></Line>
<Line ColumnIndex="10" Y1="0.8" Y2="1.7" Width="1" Enabled="Yes" X1="5.4" X2="5.4"></Line>
<Line ColumnIndex="11" Y1="0.8" Y2="1.7" Width="1" Enabled="Yes" X1="5.8" X2="5.8"></Line>
<Line ColumnIndex="12" Y1="0.8" Y2="1.7" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="13" Y1="0.8" Y2="1.7" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="14" Y1="0.8" Y2="1.7" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="15" Y1="0.8" Y2="1.7" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="16" Y1="0.8" Y2="1.7" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="17" Y1="0.8" Y2="1.7" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="18" Y1="0.8" Y2="1.7" Width="1" Enabled="Yes" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="" X1="7.2" X2="7.2" Y1="0.8" Y2="1.7" Width="1" Enabled="No"></Line>
<Line ColumnIndex="" Enabled="Yes" X1="0" X2="7.2" Y1="1.7" Y2="1.7" Width="1"></Line>
<TextBox Title="COLUMN DESCRIPTIONS" XCoord="0.1" YCoord="2.05" TotalWidth="7" NumCols="2" ItemsPerCol="6"><TitleFont Size="8" Bold="True" Underlined="False"></TitleFont>
<BoxFont Size="6" Bold="False" Underlined="False"></BoxFont>
<LabelFont Size="7" Bold="True" Underlined="False"></LabelFont>
<DescriptionFont Size="7" Bold="False" Underlined="False" LineSpacing="1.3"></DescriptionFont>
<Item Label="Elevation, [L1]" Description="Elevation referenced to the project datum" BoxedText="1" BoxSizeText="10"></Item>
<Item Label="Depth, [L1]" Description="Depth in [LENGTH1] below the ground surface" BoxedText="2" BoxSizeText="10"></Item>
<Item Label="Sample Type" Description="Type of sampler; see the sampler symbols" BoxedText="3" BoxSizeText="10"></Item>
<Item Label="Sample Number" Description="Sample identification number" BoxedText="4" BoxSizeText="10"></Item>
<Item Label="Blows per [DRIVE]" Description="Hammer blows for each 6 in (150 mm) of sampler drive" BoxedText="5" BoxSizeText="10"></Item>
<Item Label="Graphic Log" Description="Graphic symbol of the material; see the material symbols" BoxedText="6" BoxSizeText="10"></Item>
<Item Label="USCS Symbol" Description="Unified Soil Classification System group symbol" BoxedText="7" BoxSizeText="10"></Item>
<Item Label="MATERIAL DESCRIPTION" Description="Description of the material" BoxedText="8" BoxSizeText="10"></Item>
<Item Label="Consistency" Description="Relative density or consistency" BoxedText="9" BoxSizeText="10"></Item>
<Item Label="Water Content, %" Description="Water content, percent of dry weight" BoxedText="10" BoxSizeText="10"></Item>
<Item Label="Dry Unit Weight, [UW]" Description="Dry unit weight in [UNITWEIGHT]" BoxedText="11" BoxSizeText="10"></Item>
<Item Label="REMARKS AND OTHER TESTS" Description="Field notes and other laboratory tests" BoxedText="12" BoxSizeText="10"></Item>
</TextBox>
<TextBox Title="FIELD AND LABORATORY TEST ABBREVIATIONS" XCoord="0.1" YCoord="4" TotalWidth="7" NumCols="2" ItemsPerCol="5"><TitleFont Size="8" Bold="True" Underlined="False"></TitleFont>
<BoxFont Size="6" Bold="False" Underlined="False"></BoxFont>
<LabelFont Size="7" Bold="True" Underlined="False"></LabelFont>
<DescriptionFont Size="7" Bold="False" Underlined="False" LineSpacing="1.3"></DescriptionFont>
<Item Label="WC" Description="Water content, percent of dry weight (ASTM D2216)" BoxedText="" BoxSizeText=""></Item>
<Item Label="DD" Description="Dry unit weight, [UNITWEIGHT]" BoxedText="" BoxSizeText=""></Item>
<Item Label="LL" Description="Liquid limit (ASTM D4318)" BoxedText="" BoxSizeText=""></Item>
<Item Label="PI" Description="Plasticity index (ASTM D4318)" BoxedText="" BoxSizeText=""></Item>
<Item Label="-200" Description="Percent passing the No. 200 sieve (ASTM D1140)" BoxedText="" BoxSizeText=""></Item>
<Item Label="UC" Description="Unconfined compressive strength" BoxedText="" BoxSizeText=""></Item>
<Item Label="DS" Description="Direct shear" BoxedText="" BoxSizeText=""></Item>
<Item Label="CONS" Description="Consolidation" BoxedText="" BoxSizeText=""></Item>
<Item Label="EI" Description="Expansion index" BoxedText="" BoxSizeText=""></Item>
<Item Label="PP" Description="Pocket penetrometer, [STRESS]" BoxedText="" BoxSizeText=""></Item>
</TextBox>
<SymbolLegend Title="TYPICAL MATERIAL GRAPHIC SYMBOLS" XCoord="0.1" YCoord="5" TotalWidth="7" NumCols="3" ItemsPerCol="0" TitleBold="True" OffsetFromBox="0.1" BoxHeight="0.175" BoxWidth="0.175" ItemFontSize="7"><Item Symbol="AC" Description="Asphaltic concrete pavement" SymbolType="Soil" id="0" ID="0"></Item>
<Item Symbol="None" Description="None" SymbolType="Unused" id="1" ID="1"></Item>
<Item Symbol="Other" Description="Other" SymbolType="Unused" id="2" ID="2"></Item>
<Item Symbol="User1" Description="Sandstone" SymbolType="Unused" id="3" ID="3" UserType="Sandstone"></Item>
<Item Symbol="User2" Description="Siltstone" SymbolType="Unused" id="4" ID="4" UserType="Siltstone"></Item>
<Item Symbol="User3" Description="Claystone" SymbolType="Unused" id="5" ID="5" UserType="Claystone"></Item>
<Item Symbol="GW" Description="Well graded GRAVEL (GW)" SymbolType="Soil" id="6" ID="6"></Item>
<Item Symbol="GP" Description="Poorly graded GRAVEL (GP)" SymbolType="Soil" id="7" ID="7"></Item>
<Item Symbol="GW-GM" Description="Well graded GRAVEL with silt (GW-GM)" SymbolType="Unused" id="8" ID="8"></Item>
<Item Symbol="GW-GC" Description="Well graded GRAVEL with clay (GW-GC)" SymbolType="Unused" id="9" ID="9"></Item>
<Item Symbol="GP-GM" Description="Poorly graded GRAVEL with silt (GP-GM)" SymbolType="Unused" id="10" ID="10"></Item>
<Item Symbol="GP-GC" Description="Poorly graded GRAVEL with clay (GP-GC)" SymbolType="Unused" id="11" ID="11"></Item>
<Item Symbol="GM" Description="Silty GRAVEL (GM)" SymbolType="Soil" id="12" ID="12"></Item>
<Item Symbol="GC" Description="Clayey GRAVEL (GC)" SymbolType="Soil" id="13" ID="13"></Item>
<Item Symbol="SW" Description="Well graded SAND (SW)" SymbolType="Soil" id="14" ID="14"></Item>
<Item Symbol="SP" Description="Poorly graded SAND (SP)" SymbolType="Soil" id="15" ID="15"></Item>
<Item Symbol="SW-SM" Description="Well graded SAND with silt (SW-SM)" SymbolType="Soil" id="16" ID="16"></Item>
<Item Symbol="SW-SC" Description="Well graded SAND with clay (SW-SC)" SymbolType="Unused" id="17" ID="17"></Item>
<Item Symbol="SP-SM" Description="Poorly graded SAND with silt (SP-SM)" SymbolType="Soil" id="18" ID="18"></Item>
<Item Symbol="SP-SC" Description="Poorly graded SAND with clay (SP-SC)" SymbolType="Unused" id="19" ID="19"></Item>
<Item Symbol="SM" Description="Silty SAND (SM)" SymbolType="Soil" id="20" ID="20"></Item>
<Item Symbol="SC" Description="Clayey SAND (SC)" SymbolType="Soil" id="21" ID="21"></Item>
<Item Symbol="ML" Description="SILT, sandy SILT, SILT with sand (ML)" SymbolType="Soil" id="22" ID="22"></Item>
<Item Symbol="CL" Description="Lean CLAY, sandy CLAY, CLAY with sand (CL)" SymbolType="Soil" id="23" ID="23"></Item>
<Item Symbol="MH" Description="Elastic SILT (MH)" SymbolType="Soil" id="24" ID="24"></Item>
<Item Symbol="CH" Description="Fat CLAY (CH)" SymbolType="Soil" id="25" ID="25"></Item>
<Item Symbol="OL" Description="Organic SILT or CLAY, low plasticity (OL)" SymbolType="Soil" id="26" ID="26"></Item>
<Item Symbol="OH" Description="Organic CLAY or SILT, high plasticity (OH)" SymbolType="Unused" id="27" ID="27"></Item>
<Item Symbol="ML-MH" Description="SILT to elastic SILT (ML-MH)" SymbolType="Unused" id="28" ID="28"></Item>
<Item Symbol="CL-CH" Description="Lean to fat CLAY (CL-CH)" SymbolType="Unused" id="29" ID="29"></Item>
<Item Symbol="OL-OH" Description="Organic soil, low to high plasticity (OL-OH)" SymbolType="Unused" id="30" ID="30"></Item>
<Item Symbol="CL-ML" Description="Silty CLAY (CL-ML)" SymbolType="Soil" id="31" ID="31"></Item>
<Item Symbol="CL-OL" Description="Lean CLAY with organics (CL-OL)" SymbolType="Unused" id="32" ID="32"></Item>
<Item Symbol="CH-MH" Description="Fat CLAY to elastic SILT (CH-MH)" SymbolType="Unused" id="33" ID="33"></Item>
<Item Symbol="CH-OH" Description="Fat CLAY with organics (CH-OH)" SymbolType="Unused" id="34" ID="34"></Item>
<Item Symbol="GM-ML" Description="Silty GRAVEL to gravelly SILT (GM-ML)" SymbolType="Unused" id="35" ID="35"></Item>
<Item Symbol="GM-MH" Description="Silty GRAVEL to gravelly elastic SILT (GM-MH)" SymbolType="Unused" id="36" ID="36"></Item>
<Item Symbol="GC-CL" Description="Clayey GRAVEL to gravelly CLAY (GC-CL)" SymbolType="Unused" id="37" ID="37"></Item>
<Item Symbol="GC-CH" Description="Clayey GRAVEL to gravelly fat CLAY (GC-CH)" SymbolType="Unused" id="38" ID="38"></Item>
<Item Symbol="SM-ML" Description="Silty SAND to sandy SILT (SM-ML)" SymbolType="Soil" id="39" ID="39"></Item>
<Item Symbol="SM-MH" Description="Silty SAND to sandy elastic SILT (SM-MH)" SymbolType="Unused" id="40" ID="40"></Item>
<Item Symbol="SC-CL" Description="Clayey SAND to sandy CLAY (SC-CL)" SymbolType="Soil" id="41" ID="41"></Item>
<Item Symbol="SC-CH" Description="Clayey SAND to sandy fat CLAY (SC-CH)" SymbolType="Unused" id="42" ID="42"></Item>
<Item Symbol="CL/ML" Description="SILT to CLAY (CL/ML)" SymbolType="Unused" id="43" ID="43"></Item>
<Item Symbol="GC/GM" Description="Silty to clayey GRAVEL (GC/GM)" SymbolType="Unused" id="44" ID="44"></Item>
<Item Symbol="SC/SM" Description="Silty to clayey SAND (SC/SM)" SymbolType="Unused" id="45" ID="45"></Item>
<Item Symbol="Unused" Description="Unused" SymbolType="Unused" id="46" ID="46"></Item>
<Item Symbol="Granite" Description="Granite" SymbolType="Unused" id="47" ID="47"></Item>
<Item Symbol="Unused" Description="Unused" SymbolType="Unused" id="48" ID="48"></Item>
</SymbolLegend>
<SymbolLegend Title="TYPICAL SAMPLER GRAPHIC SYMBOLS" XCoord="0.1" YCoord="7" TotalWidth="3.4" NumCols="1" ItemsPerCol="0" TitleBold="True" OffsetFromBox="0.1" BoxHeight="0.25" BoxWidth="0.15" ItemFontSize="7"><Item Symbol="SPT" FontBold="False" FontUnderline="False" Name="SPT" Description="Standard Penetration Test: 2-inch O.D. split spoon" SymbolType="Sampler"></Item>
<Item Symbol="Mod" FontBold="False" FontUnderline="False" Name="Modified California" Description="Modified California sampler: 3-inch O.D. split barrel with liners" SymbolType="Sampler"></Item>
<Item Symbol="Cal" FontBold="False" FontUnderline="False" Name="California" Description="California sampler: 2.5-inch O.D. split barrel" SymbolType="Unused"></Item>
<Item Symbol="Gra" FontBold="False" FontUnderline="False" Name="Grab Sample" Description="Grab sample from auger cuttings" SymbolType="Sampler"></Item>
<Item Symbol="Tub" FontBold="False" FontUnderline="False" Name="Shelby Tube" Description="Thin-walled Shelby tube, pushed" SymbolType="Sampler"></Item>
<Item Symbol="Bul" FontBold="False" FontUnderline="False" Name="Bulk Sample" Description="Bulk sample of cuttings" SymbolType="Sampler"></Item>
<Item Symbol="Pit" FontBold="False" FontUnderline="False" Name="Pitcher Sample" Description="Pitcher barrel sample" SymbolType="Unused"></Item>
<Item Symbol="Oth" FontBold="False" FontUnderline="False" Name="Core" Description="Rock core" SymbolType="Unused"></Item>
<Item Symbol="Other2" FontBold="False" FontUnderline="False" Name="Other2" Description="Other sampler type" SymbolType="Unused"></Item>
</SymbolLegend>
<SymbolLegend Title="OTHER GRAPHIC SYMBOLS" XCoord="3.7" YCoord="7" TotalWidth="3.4" NumCols="1" ItemsPerCol="0" TitleBold="True" OffsetFromBox="0.1" BoxHeight="0.15" BoxWidth="0.3" ItemFontSize="7"><Item Symbol="Water" Description="Water level during drilling (ATD)" SymbolType="Other" FontBold="False" FontUnderline="False"></Item>
<Item Symbol="Water2" Description="Water level after drilling" SymbolType="Other" FontBold="False" FontUnderline="False"></Item>
<Item Symbol="Arrow" Description="Minor change in material within a stratum" SymbolType="Other" FontBold="False" FontUnderline="False"></Item>
<Item Symbol="Inferred" Description="Inferred contact" SymbolType="Other" FontBold="False" FontUnderline="False"></Item>
<Item Symbol="Queried" Description="Queried contact" SymbolType="Other" FontBold="False" FontUnderline="False"></Item>
</SymbolLegend>
<TextBox Title="GENERAL NOTES" XCoord="0.1" YCoord="8.5" TotalWidth="7" NumCols="1" ItemsPerCol="0"><TitleFont Size="8" Bold="True" Underlined="False"></TitleFont>
<BoxFont Size="6" Bold="False" Underlined="False"></BoxFont>
<LabelFont Size="7" Bold="True" Underlined="False"></LabelFont>
<DescriptionFont Size="7" Bold="False" Underlined="False" LineSpacing="1.3"></DescriptionFont>
<Item Label="" Description="Stratification lines are approximate; in situ the transition between materials may be gradual." BoxedText="1." BoxSizeText=""></Item>
<Item Label="" Description="The descriptions apply only at the location of this boring and at the time of drilling." BoxedText="2." BoxSizeText=""></Item>
<Item Label="" Description="Blow counts are field values, not corrected for hammer energy or overburden." BoxedText="3." BoxSizeText=""></Item>
<Item Label="" Description="Elevations are approximate and referenced to the project datum." BoxedText="4." BoxSizeText=""></Item>
</TextBox>
</Key>
<FirstPage><Column Top="3.78" Length="5.67"></Column>
<RoundBox X1="0" Y1="0" X2="7.2" Y2="9.45" Width="2"></RoundBox>
<Header Label="Project:" LabelWidth="Project Location:" ScreenCaptionIndex="1" FontName=" " FontSize="8" FontBold="True" ValueFontSize="9" ValueFontBold="False" Centered="False" RightSide="4.6" XCoord="0.1" YCoord="0.08"></Header>
<Header Label="Project Location:" LabelWidth="Project Location:" ScreenCaptionIndex="2" FontName=" " FontSize="8" FontBold="True" ValueFontSize="9" ValueFontBold="False" Centered="False" RightSide="4.6" XCoord="0.1" YCoord="0.3"></Header>
<Header Label="Project Number:" LabelWidth="Project Location:" ScreenCaptionIndex="3" FontName=" " FontSize="8" FontBold="True" ValueFontSize="9" ValueFontBold="False" Centered="False" RightSide="4.6" XCoord="0.1" YCoord="0.52"></Header>
<Header Label="Log of Boring" LabelWidth="" ScreenCaptionIndex="4" FontName=" " FontSize="12" FontBold="True" ValueFontSize="12" ValueFontBold="False" Centered="True" RightSide="7.1" XCoord="6" YCoord="0.12"></Header>
<Line ColumnIndex="" Enabled="Yes" X1="0" X2="7.2" Y1="0.8" Y2="0.8" Width="1"></Line>
<Header Label="Date(s) Drilled" LabelWidth="Approximate Surface" ScreenCaptionIndex="5" FontName=" " FontSize="7" FontBold="True" ValueFontSize="8" ValueFontBold="False" Centered="False" RightSide="3.55" XCoord="0.08" YCoord="0.84"></Header>
<Header Label="Logged By" LabelWidth="Approximate Surface" ScreenCaptionIndex="10" FontName=" " FontSize="7" FontBold="True" ValueFontSize="8" ValueFontBold="False" Centered="False" RightSide="7.12" XCoord="3.68" YCoord="0.84"></Header>
<Line ColumnIndex="" Enabled="Yes" X1="0" X2="7.2" Y1="1.07" Y2="1.07" Width="1"></Line>
<Header Label="Drilling Method" LabelWidth="Approximate Surface" ScreenCaptionIndex="6" FontName=" " FontSize="7" FontBold="True" ValueFontSize="8" ValueFontBold="False" Centered="False" RightSide="3.55" XCoord="0.08" YCoord="1.11"></Header>
<Header Label="Checked By" LabelWidth="Approximate Surface" ScreenCaptionIndex="15" FontName=" " FontSize="7" FontBold="True" ValueFontSize="8" ValueFontBold="False" Centered="False" RightSide="7.12" XCoord="3.68" YCoord="1.11"></Header>
<Line ColumnIndex="" Enabled="Yes" X1="0" X2="7.2" Y1="1.34" Y2="1.34" Width="1"></Line>
<Header Label="Drilling Contractor" LabelWidth="Approximate Surface" ScreenCaptionIndex="12" FontName=" " FontSize="7" FontBold="True" ValueFontSize="8" ValueFontBold="False" Centered="False" RightSide="3.55" XCoord="0.08" YCoord="1.38"></Header>
<Header Label="Drill Bit Size/Type" LabelWidth="Approximate Surface" ScreenCaptionIndex="11" FontName=" " FontSize="7" FontBold="True" ValueFontSize="8" ValueFontBold="False" Centered="False" RightSide="7.12" XCoord="3.68" YCoord="1.38"></Header>
<Line ColumnIndex="" Enabled="Yes" X1="0" X2="7.2" Y1="1.61" Y2="1.61" Width="1"></Line>
<Header Label="Drill Rig Type" LabelWidth="Approximate Surface" ScreenCaptionIndex="7" FontName=" " FontSize="7" FontBold="True" ValueFontSize="8" ValueFontBold="False" Centered="False" RightSide="3.55" XCoord="0.08" YCoord="1.65"></Header>
<Header Label="Total Depth of Borehole" LabelWidth="Approximate Surface" ScreenCaptionIndex="16" FontName=" " FontSize="7" FontBold="True" ValueFontSize="8" ValueFontBold="False" Centered="False" RightSide="7.12" XCoord="3.68" YCoord="1.65"></Header>
<Line ColumnIndex="" Enabled="Yes" X1="0" X2="7.2" Y1="1.88" Y2="1.88" Width="1"></Line>
<Header Label="Sampling Methods" LabelWidth="Approximate Surface" ScreenCaptionIndex="13" FontName=" " FontSize="7" FontBold="True" ValueFontSize="8" ValueFontBold="False" Centered="False" RightSide="3.55" XCoord="0.08" YCoord="1.92"></Header>
<Header Label="Approximate Surface Elevation" LabelWidth="Approximate Surface" ScreenCaptionIndex="17" FontName=" " FontSize="7" FontBold="True" ValueFontSize="8" ValueFontBold="False" Centered="False" RightSide="7.12" XCoord="3.68" YCoord="1.92"></Header>
<Line ColumnIndex="" Enabled="Yes" X1="0" X2="7.2" Y1="2.15" Y2="2.15" Width="1"></Line>
<Header Label="Groundwater Level and Date Measured" LabelWidth="Approximate Surface" ScreenCaptionIndex="8" FontName=" " FontSize="7" FontBold="True" ValueFontSize="8" ValueFontBold="False" Centered="False" RightSide="3.55" XCoord="0.08" YCoord="2.19"></Header>
<Header Label="Hammer Data" LabelWidth="Approximate Surface" ScreenCaptionIndex="18" FontName=" " FontSize="7" FontBold="True" ValueFontSize="8" ValueFontBold="False" Centered="False" RightSide="7.12" XCoord="3.68" YCoord="2.19"></Header>
<Line ColumnIndex="" Enabled="Yes" X1="0" X2="7.2" Y1="2.42" Y2="2.42" Width="1"></Line>
<Header Label="Borehole Backfill" LabelWidth="Approximate Surface" ScreenCaptionIndex="9" FontName=" " FontSize="7" FontBold="True" ValueFontSize="8" ValueFontBold="False" Centered="False" RightSide="3.55" XCoord="0.08" YCoord="2.46"></Header>
<Header Label="Location" LabelWidth="Approximate Surface" ScreenCaptionIndex="14" FontName=" " FontSize="7" FontBold="True" ValueFontSize="8" ValueFontBold="False" Centered="False" RightSide="7.12" XCoord="3.68" YCoord="2.46"></Header>
<Line ColumnIndex="" Enabled="Yes" X1="0" X2="7.2" Y1="2.69" Y2="2.69" Width="1"></Line>
<Line ColumnIndex="" Enabled="Yes" X1="3.6" X2="3.6" Y1="0.8" Y2="2.69" Width="1"></Line>
<Line ColumnIndex="1" Y1="2.69" Y2="9.45" Width="1" Enabled="Yes" X1="0.35" X2="0.35"></Line>
<Line ColumnIndex="2" Y1="2.69" Y2="9.45" Width="1" Enabled="Yes" X1="0.65" X2="0.65"></Line>
<Line ColumnIndex="3" Y1="2.69" Y2="9.45" Width="1" Enabled="Yes" X1="0.65" X2="0.65"></Line>
<Line ColumnIndex="4" Y1="2.69" Y2="9.45" Width="1" Enabled="Yes" X1="0.95" X2="0.95"></Line>
<Line ColumnIndex="5" Y1="2.69" Y2="9.45" Width="1" Enabled="Yes" X1="1.35" X2="1.35"></Line>
<Line ColumnIndex="6" Y1="2.69" Y2="9.45" Width="1" Enabled="Yes" X1="1.8" X2="1.8"></Line>
<Line ColumnIndex="7" Y1="2.69" Y2="9.45" Width="1" Enabled="Yes" X1="2.2" X2="2.2"></Line>
<Line ColumnIndex="8" Y1="2.69" Y2="9.45" Width="1" Enabled="Yes" X1="2.6" X2="2.6"></Line>
<Line ColumnIndex="9" Y1="2.69" Y2="9.45" Width="1" Enabled="Yes" X1="5" X2="5"></Line>
<Line ColumnIndex="10" Y1="2.69" Y2="9.45" Width="1" Enabled="Yes" X1="5.4" X2="5.4"></Line>
<Line ColumnIndex="11" Y1="2.69" Y2="9.45" Width="1" Enabled="Yes" X1="5.8" X2="5.8"></Line>
<Line ColumnIndex="12" Y1="2.69" Y2="9.45" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="13" Y1="2.69" Y2="9.45" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="14" Y1="2.69" Y2="9.45" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="15" Y1="2.69" Y2="9.45" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="16" Y1="2.69" Y2="9.45" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="17" Y1="2.69" Y2="9.45" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="18" Y1="2.69" Y2="9.45" Width="1" Enabled="Yes" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="" X1="7.2" X2="7.2" Y1="2.69" Y2="9.45" Width="1" Enabled="No"></Line>
<Line ColumnIndex="" Enabled="Yes" X1="0.65" X2="7.2" Y1="3.78" Y2="3.78" Width="1"></Line>
</FirstPage>
<RemainingPages><Column Top="1.68" Length="7.77"></Column>
<RoundBox X1="0" Y1="0" X2="7.2" Y2="9.45" Width="2"></RoundBox>
<Header Label="Project:" LabelWidth="Project Location:" ScreenCaptionIndex="1" FontName=" " FontSize="8" FontBold="True" ValueFontSize="9" ValueFontBold="False" Centered="False" RightSide="4.6" XCoord="0.1" YCoord="0.08"></Header>
<Header Label="Project Location:" LabelWidth="Project Location:" ScreenCaptionIndex="2" FontName=" " FontSize="8" FontBold="True" ValueFontSize="9" ValueFontBold="False" Centered="False" RightSide="4.6" XCoord="0.1" YCoord="0.3"></Header>
<Header Label="Project Number:" LabelWidth="Project Location:" ScreenCaptionIndex="3" FontName=" " FontSize="8" FontBold="True" ValueFontSize="9" ValueFontBold="False" Centered="False" RightSide="4.6" XCoord="0.1" YCoord="0.52"></Header>
<Header Label="Log of Boring" LabelWidth="" ScreenCaptionIndex="4" FontName=" " FontSize="12" FontBold="True" ValueFontSize="12" ValueFontBold="False" Centered="True" RightSide="7.1" XCoord="6" YCoord="0.12"></Header>
<Line ColumnIndex="" Enabled="Yes" X1="0" X2="7.2" Y1="0.8" Y2="0.8" Width="1"></Line>
<Line ColumnIndex="1" Y1="0.8" Y2="9.45" Width="1" Enabled="Yes" X1="0.35" X2="0.35"></Line>
<Line ColumnIndex="2" Y1="0.8" Y2="9.45" Width="1" Enabled="Yes" X1="0.65" X2="0.65"></Line>
<Line ColumnIndex="3" Y1="0.8" Y2="9.45" Width="1" Enabled="Yes" X1="0.65" X2="0.65"></Line>
<Line ColumnIndex="4" Y1="0.8" Y2="9.45" Width="1" Enabled="Yes" X1="0.95" X2="0.95"></Line>
<Line ColumnIndex="5" Y1="0.8" Y2="9.45" Width="1" Enabled="Yes" X1="1.35" X2="1.35"></Line>
<Line ColumnIndex="6" Y1="0.8" Y2="9.45" Width="1" Enabled="Yes" X1="1.8" X2="1.8"></Line>
<Line ColumnIndex="7" Y1="0.8" Y2="9.45" Width="1" Enabled="Yes" X1="2.2" X2="2.2"></Line>
<Line ColumnIndex="8" Y1="0.8" Y2="9.45" Width="1" Enabled="Yes" X1="2.6" X2="2.6"></Line>
<Line ColumnIndex="9" Y1="0.8" Y2="9.45" Width="1" Enabled="Yes" X1="5" X2="5"></Line>
<Line ColumnIndex="10" Y1="0.8" Y2="9.45" Width="1" Enabled="Yes" X1="5.4" X2="5.4"></Line>
<Line ColumnIndex="11" Y1="0.8" Y2="9.45" Width="1" Enabled="Yes" X1="5.8" X2="5.8"></Line>
<Line ColumnIndex="12" Y1="0.8" Y2="9.45" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="13" Y1="0.8" Y2="9.45" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="14" Y1="0.8" Y2="9.45" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="15" Y1="0.8" Y2="9.45" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="16" Y1="0.8" Y2="9.45" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="17" Y1="0.8" Y2="9.45" Width="1" Enabled="No" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="18" Y1="0.8" Y2="9.45" Width="1" Enabled="Yes" X1="6.2" X2="6.2"></Line>
<Line ColumnIndex="" X1="7.2" X2="7.2" Y1="0.8" Y2="9.45" Width="1" Enabled="No"></Line>
<Line ColumnIndex="" Enabled="Yes" X1="0.65" X2="7.2" Y1="1.68" Y2="1.68" Width="1"></Line>
</RemainingPages>
<Screen><ScreenCaption Index="1" Caption="Project:"></ScreenCaption>
<ScreenCaption Index="2" Caption="Project Location:"></ScreenCaption>
<ScreenCaption Index="3" Caption="Project Number:"></ScreenCaption>
<ScreenCaption Index="4" Caption="Log of Boring"></ScreenCaption>
<ScreenCaption Index="5" Caption="Date(s) Drilled"></ScreenCaption>
<ScreenCaption Index="6" Caption="Drilling Method"></ScreenCaption>
<ScreenCaption Index="7" Caption="Drill Rig Type"></ScreenCaption>
<ScreenCaption Index="8" Caption="Groundwater Level and Date Measured"></ScreenCaption>
<ScreenCaption Index="9" Caption="Borehole Backfill"></ScreenCaption>
<ScreenCaption Index="10" Caption="Logged By"></ScreenCaption>
<ScreenCaption Index="11" Caption="Drill Bit Size/Type"></ScreenCaption>
<ScreenCaption Index="12" Caption="Drilling Contractor"></ScreenCaption>
<ScreenCaption Index="13" Caption="Sampling Methods"></ScreenCaption>
<ScreenCaption Index="14" Caption="Location"></ScreenCaption>
<ScreenCaption Index="15" Caption="Checked By"></ScreenCaption>
<ScreenCaption Index="16" Caption="Total Depth of Borehole"></ScreenCaption>
<ScreenCaption Index="17" Caption="Approximate Surface Elevation"></ScreenCaption>
<ScreenCaption Index="18" Caption="Hammer Data"></ScreenCaption>
</Screen>
</StratikTemplate>
